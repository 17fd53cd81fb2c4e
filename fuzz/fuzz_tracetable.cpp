// Fuzzes the reader of submitted trace tables: the bytes are read as a CSV table and, when they
// are one, compared with a small expected table, and written again as CSV, which must read back
// as the same fields (each formula-like text with the writer's apostrophe before it). Neither a
// crash nor an escaping exception is acceptable.
#include "grading/tracegrader.h"
#include "trace/tracecsvreader.h"
#include "trace/tracecsvwriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace brenvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<QStringList> rows;
    QString why;
    if (!TraceCsvReader::parse(bytes, &rows, &why))
        return 0;
    TraceExpectation expected;
    expected.header = QStringList{QStringLiteral("Βήμα"), QStringLiteral("Σύμβολο"), QStringLiteral("s"),
                                  QStringLiteral("Συνθήκη"), QStringLiteral("Έξοδος")};
    expected.rows = {{QStringLiteral("1"), QStringLiteral("Αρχή"), QString(), QString(), QString()},
                     {QStringLiteral("2"), QStringLiteral("s<-0"), QStringLiteral("0"), QString(), QString()}};
    CompareOptions options;
    options.ignoreCase = options.ignoreAccents = true;
    options.absTol = 0.5;
    TraceGrader::compare(expected, rows, options);
    for (QStringList &row : rows)
        for (QString &field : row)
            field = TraceCsvReader::unguarded(field);
    TraceGrader::compare(expected, rows, options);

    // A header of one field may hold a semicolon the reader would take for the separator, and
    // the apostrophe may take a field over the reader's limit.
    if (rows.empty() || rows.front().size() < 2)
        return 0;
    for (const QStringList &row : rows)
        for (const QString &field : row)
            if (field.size() >= TraceCsvReader::kMaxFieldChars)
                return 0;
    // With the byte-order mark the writers put first (a field may itself begin with one).
    QByteArray again("\xEF\xBB\xBF");
    for (const QStringList &row : rows)
        again += TraceCsvWriter::line(row);
    std::vector<QStringList> back;
    if (again.size() > TraceCsvReader::kMaxBytes)
        return 0;
    if (!TraceCsvReader::parse(again, &back, &why) || back.size() != rows.size())
        std::abort();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (back[r].size() != rows[r].size())
            std::abort();
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString &f = rows[r].at(c);
            if (back[r].at(c) != (TraceCsvWriter::looksLikeFormula(f) ? QLatin1Char('\'') + f : f))
                std::abort();
        }
    }
    return 0;
}
