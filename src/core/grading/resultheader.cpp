// Result headers from a pack or a result.
#include "grading/resultheader.h"

#include "grading/exercisepack.h"
#include "grading/submissionresult.h"

namespace brenvo {

// Collects the pack's identity and its test and check names, in their given order, from either a
// pack or one finished result.
ResultHeader ResultHeader::of(const ExercisePack &pack)
{
    ResultHeader h;
    h.packId = pack.id();
    h.packSha256 = pack.sha256();
    h.packTitle = pack.title();
    for (const PackTest &t : pack.tests())
        h.tests << t.name;
    for (const PackCheck &c : pack.checks())
        h.checks << c.rule;
    return h;
}

// packTitle stays empty here. The names are those of this one result, in its order.
ResultHeader ResultHeader::of(const SubmissionResult &result)
{
    ResultHeader h;
    h.packId = result.packId;
    h.packSha256 = result.packSha256;
    for (const TestResult &t : result.tests)
        h.tests << t.name;
    for (const CheckResult &c : result.checks)
        h.checks << c.rule;
    return h;
}

} // namespace brenvo
