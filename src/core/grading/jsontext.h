// Small pieces of hand-written JSON, so that machine output keeps its keys in a fixed order:
// quoted strings and numbers written without a decimal part when whole.
#pragma once

#include <QByteArray>
#include <QString>

namespace brenvo {

class JsonText
{
public:
    // The text as a JSON string literal (UTF-8, control characters escaped).
    static QByteArray quote(const QString &text);
    // A score or point count: "3", "2.5", "0.333333333333" (12 significant digits).
    static QString number(double value);
};

} // namespace brenvo
