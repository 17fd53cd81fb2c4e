// Reading a structural rule's text.
#include "grading/structurerule.h"

namespace brenvo {

namespace {

// Turns a rule's text into a kind, a negation flag and an optional argument. parse strips one
// "Not:", splits the rest at its first colon and looks the head up in the table, whose entry
// decides whether an argument is needed, allowed or refused.
struct RuleName {
    const char *name;
    StructureRule::Kind kind;
};

const RuleName kRules[] = {
    {"UsesLoop", StructureRule::Kind::UsesLoop},       {"UsesDecision", StructureRule::Kind::UsesDecision},
    {"UsesInput", StructureRule::Kind::UsesInput},     {"UsesOutput", StructureRule::Kind::UsesOutput},
    {"Calls", StructureRule::Kind::Calls},             {"Recursively", StructureRule::Kind::Recursively},
    {"MaxBlocks", StructureRule::Kind::MaxBlocks},     {"NoUnreachable", StructureRule::Kind::NoUnreachable},
    {"NoDeadEnd", StructureRule::Kind::NoDeadEnd},
};

} // namespace

bool StructureRule::parse(const QString &text, StructureRule &rule, QString *why)
{
    // The caller's rule is reset at once, so after a failure it holds partial values and not its
    // former ones.
    rule = StructureRule();
    rule.text = text;
    QString body = text;
    // Only one prefix is removed: "Not:Not:UsesLoop" leaves the head "Not", which is in no table
    // row and is refused.
    if (body.startsWith(QLatin1String("Not:"))) {
        rule.negated = true;
        body = body.mid(4);
    }
    // "MaxBlocks:8" splits into "MaxBlocks" and "8". colon stays -1 without an argument, which
    // keeps "Calls" (any call) apart from "Calls:" (an error).
    const int colon = body.indexOf(QLatin1Char(':'));
    const QString head = colon < 0 ? body : body.left(colon);
    const QString argument = colon < 0 ? QString() : body.mid(colon + 1);
    for (const RuleName &r : kRules) {
        if (head != QLatin1String(r.name))
            continue;
        rule.kind = r.kind;
        if (r.kind == Kind::Calls) {
            if (colon >= 0 && argument.trimmed().isEmpty()) {
                if (why)
                    *why = QStringLiteral("ο κανόνας Calls: θέλει όνομα διαγράμματος.");
                return false;
            }
            rule.name = argument.trimmed();
            return true;
        }
        if (r.kind == Kind::MaxBlocks) {
            // A bare "MaxBlocks" has an empty argument, so toInt fails and it is refused; 0 is
            // accepted.
            bool ok = false;
            rule.maxBlocks = argument.toInt(&ok);
            if (!ok || rule.maxBlocks < 0) {
                if (why)
                    *why = QStringLiteral("ο κανόνας MaxBlocks θέλει έναν μη αρνητικό ακέραιο (MaxBlocks:8).");
                return false;
            }
            return true;
        }
        // Even an empty argument is refused, as in "UsesLoop:".
        if (colon >= 0) {
            if (why)
                *why = QStringLiteral("ο κανόνας %1 δεν παίρνει όρισμα.").arg(head);
            return false;
        }
        return true;
    }
    if (why)
        *why = QStringLiteral("άγνωστος κανόνας \"%1\".").arg(text);
    return false;
}

} // namespace brenvo
