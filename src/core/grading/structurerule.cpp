// Reading a structural rule's text.
#include "grading/structurerule.h"

namespace brenvo {

namespace {

// Turns the text of a structural rule into a StructureRule and back into a Greek phrase for
// reports, both from one table. Parsing strips a leading "Not:", splits the rest at the first
// colon and looks the head up by name. Describing parses the text first and then finds the row by
// kind, so a rule that does not parse comes back as written. A new kind needs its own row here, or
// neither direction knows it.
struct RuleName {
    const char *name;
    StructureRule::Kind kind;
    const char *asked;     // what the rule asks for; %1: its argument
    const char *forbidden; // the same after "Not:"
};

// Names are matched with case. Only the MaxBlocks phrases hold a %1, the only row for which
// describe fills one in.
const RuleName kRules[] = {
    {"UsesLoop", StructureRule::Kind::UsesLoop, "Χρησιμοποιεί επανάληψη", "Χωρίς επανάληψη"},
    {"UsesDecision", StructureRule::Kind::UsesDecision, "Χρησιμοποιεί απόφαση", "Χωρίς απόφαση"},
    {"UsesInput", StructureRule::Kind::UsesInput, "Διαβάζει δεδομένα", "Χωρίς είσοδο δεδομένων"},
    {"UsesOutput", StructureRule::Kind::UsesOutput, "Εμφανίζει αποτελέσματα", "Χωρίς έξοδο"},
    {"Calls", StructureRule::Kind::Calls, "Καλεί συνάρτηση", "Χωρίς κλήση συνάρτησης"},
    {"Recursively", StructureRule::Kind::Recursively, "Λύση με αναδρομή", "Χωρίς αναδρομή"},
    {"MaxBlocks", StructureRule::Kind::MaxBlocks, "Έως %1 αντικείμενα", "Περισσότερα από %1 αντικείμενα"},
    {"NoUnreachable", StructureRule::Kind::NoUnreachable, "Όλα τα αντικείμενα προσβάσιμα από την Αρχή",
     "Με αντικείμενο που δεν είναι προσβάσιμο από την Αρχή"},
    {"NoDeadEnd", StructureRule::Kind::NoDeadEnd, "Από κάθε αντικείμενο υπάρχει δρόμος προς το Τέλος",
     "Με αδιέξοδο"},
};

} // namespace

QString StructureRule::describe(const QString &text)
{
    StructureRule rule;
    if (!parse(text, rule))
        return text;
    for (const RuleName &r : kRules) {
        if (r.kind != rule.kind)
            continue;
        // A bare "Calls" has an empty name and falls through to the general phrase of its row.
        if (rule.kind == Kind::Calls && !rule.name.isEmpty())
            return rule.negated ? QStringLiteral("Χωρίς κλήση της συνάρτησης %1").arg(rule.name)
                                : QStringLiteral("Καλεί τη συνάρτηση %1").arg(rule.name);
        QString s = QString::fromUtf8(rule.negated ? r.forbidden : r.asked);
        if (rule.kind == Kind::MaxBlocks)
            s = s.arg(rule.maxBlocks);
        return s;
    }
    return text;
}

bool StructureRule::parse(const QString &text, StructureRule &rule, QString *why)
{
    // Start from defaults, so a rule object used again keeps no name, limit or negation from
    // before.
    rule = StructureRule();
    rule.text = text;
    QString body = text;
    // One "Not:" only: "Not:Not:UsesLoop" leaves the head "Not", which no row has, so it is
    // refused as unknown.
    if (body.startsWith(QLatin1String("Not:"))) {
        rule.negated = true;
        body = body.mid(4);
    }
    // Only the first colon splits: "MaxBlocks:8" gives "MaxBlocks" and "8", while "Calls:a:b"
    // gives the argument "a:b".
    const int colon = body.indexOf(QLatin1Char(':'));
    const QString head = colon < 0 ? body : body.left(colon);
    const QString argument = colon < 0 ? QString() : body.mid(colon + 1);
    for (const RuleName &r : kRules) {
        if (head != QLatin1String(r.name))
            continue;
        rule.kind = r.kind;
        if (r.kind == Kind::Calls) {
            // "Calls" alone means a call of any chart; a colon with nothing but spaces after it is
            // an error.
            if (colon >= 0 && argument.trimmed().isEmpty()) {
                if (why)
                    *why = QStringLiteral("ο κανόνας Calls: θέλει όνομα διαγράμματος.");
                return false;
            }
            rule.name = argument.trimmed();
            return true;
        }
        if (r.kind == Kind::MaxBlocks) {
            bool ok = false;
            // A plain "MaxBlocks" fails here too, since an empty argument is no number; 0 is
            // accepted.
            rule.maxBlocks = argument.toInt(&ok);
            if (!ok || rule.maxBlocks < 0) {
                if (why)
                    *why = QStringLiteral("ο κανόνας MaxBlocks θέλει έναν μη αρνητικό ακέραιο (MaxBlocks:8).");
                return false;
            }
            return true;
        }
        // The colon is tested, not the argument, so "UsesLoop:" is refused even with nothing after
        // it.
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
