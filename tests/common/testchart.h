// Small charts written as tables for the tests, and running a program with given input: one
// block per row (tag "id<n>", action, parameters, where its lines go and where it stands).
#pragma once

#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QProcess>
#include <QString>
#include <vector>

namespace brenvo::testchart {

// One block: where its lines go (0: no line): next for plain blocks, yes / no for decisions.
struct B {
    int n;
    const char *action;
    const char *p1 = "";
    const char *p2 = "";
    const char *p3 = "";
    int next = 0;
    int yes = 0;
    int no = 0;
    float left = 0; // where its element stands
    float top = 0;
};

inline QString tag(int n)
{
    return QStringLiteral("id%1").arg(n);
}

// Adds the blocks and their lines to doc's chart. With shapes, each block gets the shape of
// its kind and its caption, as the editor draws it; otherwise every block is a rectangle.
inline void fill(Document &doc, const std::vector<B> &blocks, bool shapes = true)
{
    for (const B &b : blocks) {
        const QByteArray action(b.action);
        const int shape = !shapes                                      ? 0
            : action == "START" || action == "STOP"                    ? 2
            : action.startsWith("IF_")                                 ? 92
            : action == "INPUT" || action == "OUTPUT"                  ? 91
                                                                       : 0;
        cBlock *c = doc.theBlockCollection.AddShape(shape, tag(b.n), b.left, b.top);
        c->zAction = QString::fromUtf8(b.action);
        c->zParam1 = QString::fromUtf8(b.p1);
        c->zParam2 = QString::fromUtf8(b.p2);
        c->zParam3 = QString::fromUtf8(b.p3);
        if (shapes)
            c->setCaptionToAction();
    }
    for (const B &b : blocks) {
        if (b.next)
            doc.theLineCollection.AddLine(tag(b.n), tag(b.next), QString());
        if (b.yes)
            doc.theLineCollection.AddLine(tag(b.n), tag(b.yes), QStringLiteral("Ναι"));
        if (b.no)
            doc.theLineCollection.AddLine(tag(b.n), tag(b.no), QStringLiteral("Όχι"));
    }
}

// Writes the blocks as a chart file, without elements.
inline bool saveChart(const QString &path, const std::vector<B> &blocks)
{
    Document doc;
    doc.setLoadGUI(false);
    fill(doc, blocks, false);
    return ProjectFile::save_FILE(doc, path);
}

// What a program printed and how it ended (status -1: it did not end in two minutes).
struct Run {
    QString out;
    QString err;
    int status = -1;
};

// Runs program with input on its standard input, in the locale given (its own language
// settings dropped), in folder when one is given.
inline Run runWith(const QString &program, const QStringList &args, const QByteArray &input,
                   const QString &locale = QStringLiteral("C.UTF-8"), const QString &folder = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"LANGUAGE", "LC_NUMERIC", "LC_COLLATE", "LC_CTYPE", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.status = p.exitCode();
    return r;
}

} // namespace brenvo::testchart
