// A structural rule of a check, read from its text: "UsesLoop", "Calls:fact", "MaxBlocks:8",
// any of them after "Not:".
#pragma once

#include <QString>

namespace brenvo {

struct StructureRule {
    enum class Kind {
        UsesLoop,
        UsesDecision,
        UsesInput,
        UsesOutput,
        Calls,        // any chart call, or with a name a call of that chart
        Recursively,
        MaxBlocks,
        NoUnreachable,
        NoDeadEnd
    };
    QString text;          // as written
    bool negated = false;  // "Not:" before it
    Kind kind = Kind::UsesLoop;
    QString name;          // Calls:NAME
    int maxBlocks = 0;     // MaxBlocks:N

    // Reads a rule; false with the reason in *why when it is not one.
    static bool parse(const QString &text, StructureRule &rule, QString *why = nullptr);
    // What the rule asks, in Greek, for reports ("Χρησιμοποιεί επανάληψη"); the text itself when
    // it is not a rule.
    static QString describe(const QString &text);
};

} // namespace brenvo
