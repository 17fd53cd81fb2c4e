// Comparing a program's output with its expected text line by line, so that a failure names the
// first line that differs; and the list of golden cases both whole-program tests walk.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace brenvo {

// Empty when the texts are equal; otherwise what differs first, with `what` naming the stream.
inline QString firstDifference(const char *what, const QByteArray &actualBytes, const QByteArray &expectedBytes)
{
    const QStringList actual = QString::fromUtf8(actualBytes).split(QLatin1Char('\n'));
    const QStringList expected = QString::fromUtf8(expectedBytes).split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString a = i < actual.size() ? actual.at(i) : QStringLiteral("<missing>");
        const QString e = i < expected.size() ? expected.at(i) : QStringLiteral("<missing>");
        if (a != e)
            return QStringLiteral("%1, line %2:\n   actual:   [%3]\n   expected: [%4]").arg(QLatin1String(what)).arg(i + 1).arg(a, e);
    }
    return QString();
}

// The golden cases: one folder each under root, in name order.
inline QStringList goldenCaseNames(const QString &root)
{
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace brenvo
