// Charts the benchmarks share: the recursive Fibonacci function (a chart calling its own file
// twice per call), and a large chart that calls itself. Written as project files.
#pragma once

#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace brenvo::benchcharts {

// Builds a chart block by block and line by line and writes it as a project file.
class Writer
{
public:
    Writer() { m_doc.setLoadGUI(false); }
    void block(int n, const char *action, const QString &p1 = QString(), const QString &p2 = QString(),
               const QString &p3 = QString())
    {
        cBlock *b = m_doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(n), 0, 0);
        b->zAction = QString::fromLatin1(action);
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
    }
    void line(int from, int to, const QString &caption = QString())
    {
        m_doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), caption);
    }
    void save(const QString &path)
    {
        QString error;
        if (!ProjectFile::save_FILE(m_doc, path, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            std::exit(1);
        }
    }

private:
    Document m_doc;
};

// Number of calls fib(n) makes of the fib chart, the first one included.
inline long fibonacciCalls(int n)
{
    return n < 2 ? 1 : 1 + fibonacciCalls(n - 1) + fibonacciCalls(n - 2);
}

inline long fibonacci(int n)
{
    return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2);
}

// folder/fib.brv computes RETURN = fib(Param) by calling itself (locals n and a);
// folder/<mainName>.brv prints "fib = " and fib(n).
inline void writeFibonacci(const QString &folder, int n, const QString &mainName = QStringLiteral("main"))
{
    Writer m;
    m.block(1, "START");
    m.block(2, "DEFINITION", QStringLiteral("Param"), QStringLiteral("0"));
    m.block(3, "FUNCTION", QStringLiteral("fib"), QString::number(n), QStringLiteral("r"));
    m.block(4, "OUTPUT", QStringLiteral("fib ="), QStringLiteral("r"));
    m.block(5, "STOP");
    m.line(1, 2);
    m.line(2, 3);
    m.line(3, 4);
    m.line(4, 5);
    m.save(folder + QLatin1Char('/') + mainName + QStringLiteral(".brv"));

    Writer f;
    f.block(1, "START", QStringLiteral("n, a"));
    f.block(2, "DEFINITION", QStringLiteral("n"), QStringLiteral("Param"));
    f.block(3, "IF_LESS", QStringLiteral("n"), QStringLiteral("2"));
    f.block(4, "DEFINITION", QStringLiteral("RETURN"), QStringLiteral("n"));
    f.block(5, "SUBTRACT", QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("m"));
    f.block(6, "FUNCTION", QStringLiteral("fib"), QStringLiteral("m"), QStringLiteral("a"));
    f.block(7, "SUBTRACT", QStringLiteral("n"), QStringLiteral("2"), QStringLiteral("m"));
    f.block(8, "FUNCTION", QStringLiteral("fib"), QStringLiteral("m"), QStringLiteral("b"));
    f.block(9, "ADD", QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("RETURN"));
    f.block(10, "STOP");
    f.line(1, 2);
    f.line(2, 3);
    f.line(3, 4, QStringLiteral("Ναι"));
    f.line(3, 5, QStringLiteral("Όχι"));
    f.line(4, 10);
    f.line(5, 6);
    f.line(6, 7);
    f.line(7, 8);
    f.line(8, 9);
    f.line(9, 10);
    f.save(folder + QStringLiteral("/fib.brv"));
}

// folder/big.brv: `blocks` blocks, nearly all definitions in a chain. Each run of it adds 1 to
// the global c; the outermost one (d = 0) then calls big.brv itself again and again while c is
// below `total`, the inner ones (d = 1) return. folder/<mainName>.brv sets c to `start` and
// calls big once: with start 0 big is loaded `total` times by calls (and as often again by the
// returns), with start `total` once.
inline void writeSelfCalling(const QString &folder, int blocks, int start, int total, const QString &mainName)
{
    Writer m;
    m.block(1, "START");
    m.block(2, "DEFINITION", QStringLiteral("Param"), QStringLiteral("0"));
    m.block(3, "DEFINITION", QStringLiteral("c"), QString::number(start));
    m.block(4, "FUNCTION", QStringLiteral("big"), QStringLiteral("0"));
    m.block(5, "OUTPUT", QStringLiteral("c ="), QStringLiteral("c"));
    m.block(6, "STOP");
    for (int i = 1; i < 6; ++i)
        m.line(i, i + 1);
    m.save(folder + QLatin1Char('/') + mainName + QStringLiteral(".brv"));

    Writer b;
    b.block(1, "START", QStringLiteral("d"));
    b.block(2, "DEFINITION", QStringLiteral("d"), QStringLiteral("Param"));
    const int last = blocks - 5; // the filler ends here
    for (int n = 3; n <= last; ++n)
        b.block(n, "DEFINITION", QStringLiteral("v%1").arg(n % 97), QString::number(n));
    b.block(last + 1, "ADD", QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("c"));
    b.block(last + 2, "IF_LESS", QStringLiteral("d"), QStringLiteral("1"));
    b.block(last + 3, "IF_LESS", QStringLiteral("c"), QString::number(total));
    b.block(last + 4, "FUNCTION", QStringLiteral("big"), QStringLiteral("1"));
    b.block(last + 5, "STOP");
    for (int n = 1; n <= last + 1; ++n)
        b.line(n, n + 1);
    b.line(last + 2, last + 3, QStringLiteral("Ναι"));
    b.line(last + 2, last + 5, QStringLiteral("Όχι"));
    b.line(last + 3, last + 4, QStringLiteral("Ναι"));
    b.line(last + 3, last + 5, QStringLiteral("Όχι"));
    b.line(last + 4, last + 3);
    b.save(folder + QStringLiteral("/big.brv"));
}

} // namespace brenvo::benchcharts
