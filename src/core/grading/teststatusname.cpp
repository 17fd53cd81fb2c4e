// Names of test statuses.
#include "grading/teststatusname.h"

namespace brenvo {

namespace {

// Gives each test status the name results carry and a Greek phrase for reports. Both directions
// search one table, so a name written by of is read back by parse as the same status. A status
// without a row gives an empty string, so a new one needs its row here.
struct StatusName {
    TestStatus status;
    const char *name;
    // Held as UTF-8, so it must be decoded with fromUtf8; name is plain ASCII and is read as
    // Latin-1.
    const char *greek;
};

const StatusName kNames[] = {
    {TestStatus::Pass, "pass", "σωστό"},
    {TestStatus::WrongOutput, "wrong-output", "λάθος έξοδος"},
    {TestStatus::Error, "error", "σφάλμα εκτέλεσης"},
    {TestStatus::NoEnd, "no-end", "η εκτέλεση δεν έφτασε στο Τέλος"},
    {TestStatus::InputExhausted, "input-exhausted", "ζητήθηκε περισσότερη είσοδος από όση δίνει το τεστ"},
    {TestStatus::StepLimit, "step-limit", "ξεπεράστηκε το όριο βημάτων"},
    {TestStatus::TimeLimit, "time-limit", "ξεπεράστηκε το όριο χρόνου"},
    {TestStatus::OutputLimit, "output-limit", "ξεπεράστηκε το όριο εξόδου"},
    {TestStatus::MemoryLimit, "memory-limit", "ξεπεράστηκε το όριο μνήμης"},
    {TestStatus::Unreadable, "unreadable", "το διάγραμμα δεν μπορεί να διαβαστεί"},
};

} // namespace

QString TestStatusName::of(TestStatus status)
{
    for (const StatusName &s : kNames)
        if (s.status == status)
            return QString::fromLatin1(s.name);
    return QString();
}

// The match is exact, letter case included: "Pass" is refused. On a refusal status keeps the value
// it had.
bool TestStatusName::parse(const QString &name, TestStatus &status)
{
    for (const StatusName &s : kNames)
        if (name == QLatin1String(s.name)) {
            status = s.status;
            return true;
        }
    return false;
}

QString TestStatusName::greek(TestStatus status)
{
    for (const StatusName &s : kNames)
        if (s.status == status)
            return QString::fromUtf8(s.greek);
    return QString();
}

} // namespace brenvo
