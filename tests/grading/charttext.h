// Chart files for grading tests, written from a compact description: blocks "ACTION,p1,p2,p3"
// separated by ';' (numbered from 1), lines "a>b" or "a>b:Ναι" separated by ';'. The layout
// is the project file's, as scripts/make-examples writes it.
#pragma once

#include "text/codepage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testing {

// Turns two compact strings into the bytes of a chart file and puts those, or raw bytes, on disk
// for the tests. The text opens with the number of blocks and of lines, then gives 15 text lines
// per block and three per connecting line, so both counts must agree with what follows them. Text
// lines end in CRLF and the whole is encoded as windows-1253, so a description should keep to
// characters of that code page. writeChart takes descriptions, while writeFile takes finished
// bytes, which suits pack files and deliberate garbage.
inline QByteArray chartText(const QString &blocks, const QString &lines)
{
    const QString sep = QStringLiteral("       \t <--");
    const QStringList bs = blocks.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList ls = lines.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList out;
    out << QString::number(bs.size()) + sep + QStringLiteral("SHAPES") << QString::number(ls.size()) + sep + QStringLiteral("LINES");
    int n = 0;
    for (const QString &b : bs) {
        ++n;
        QStringList parts = b.split(QLatin1Char(','));
        const QString action = parts.takeFirst().trimmed();
        // A block may leave out trailing parameters: "STOP" still gives three empty lines, which
        // keeps its record at 15. Parts past the third are dropped.
        while (parts.size() < 3)
            parts << QString();
        // Actions without a branch below, such as DEFINITION or ADD, keep type 0.
        int code = 0;
        if (action == QLatin1String("START") || action == QLatin1String("STOP"))
            code = 2;
        else if (action == QLatin1String("INPUT") || action == QLatin1String("OUTPUT"))
            code = 91;
        else if (action == QLatin1String("INTERSECTION"))
            code = 3;
        else if (action == QLatin1String("FUNCTION"))
            code = 93;
        else if (action.startsWith(QLatin1String("IF_")))
            code = 92;
        out << QStringLiteral("id%1").arg(n) << QString::number(code) + sep + QStringLiteral("TYPE")
            << QString::number(100) + sep + QStringLiteral("LEFT") << QString::number(60 * n) + sep + QStringLiteral("TOP")
            << QStringLiteral("90") + sep + QStringLiteral("WIDTH") << QStringLiteral("40") + sep + QStringLiteral("HEIGHT")
            << QStringLiteral("16777215") + sep + QStringLiteral("BACKCOLOR") << QStringLiteral("0") + sep + QStringLiteral("BORDERCOLOR")
            << QStringLiteral("0") + sep + QStringLiteral("BORDERCOLOR") << QStringLiteral("-reserved 1-")
            << QStringLiteral("-reserved 2-") << action << parts.at(0) << parts.at(1) << parts.at(2);
    }
    out << QStringLiteral("  ") << QStringLiteral("---- LINES ---- from,to ----");
    for (const QString &l : ls) {
        const QStringList capParts = l.split(QLatin1Char(':'));
        // Every line must contain '>', since ends.at(1) is read next. "4>5:Ναι" becomes "id4,id5"
        // with the caption "Ναι".
        const QStringList ends = capParts.at(0).split(QLatin1Char('>'));
        out << QStringLiteral("id%1,id%2").arg(ends.at(0).trimmed(), ends.at(1).trimmed()) << QStringLiteral("reserved 1")
            << (capParts.size() > 1 ? capParts.at(1) : QString());
    }
    QString text;
    for (const QString &line : out)
        text += line + QStringLiteral("\r\n");
    return brenvo::CodePage::encode1253(text);
}

// Writes a chart file; false when it cannot be written.
inline bool writeChart(const QString &path, const QString &blocks, const QString &lines)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(chartText(blocks, lines)) >= 0;
}

// True only when all the bytes were taken. The file is opened without text mode, so "\n" and
// "\r\n" stay as given.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace testing
