// Gradescope's autograder zip.
#include "grading/gradescopebundle.h"

#include "grading/exercisepack.h"

namespace brenvo {

namespace {

// With nullglob the brenvo_*.deb pattern gives an empty array when no such file is there, so the
// length test goes on to the apt package; without it the unmatched pattern itself would count as
// one entry.
const char kSetup[] =
    "#!/usr/bin/env bash\n"
    "# Gradescope runs this once when it builds the autograder's image.\n"
    "set -euo pipefail\n"
    "export DEBIAN_FRONTEND=noninteractive\n"
    "apt-get update\n"
    "shopt -s nullglob\n"
    "debs=(/autograder/source/brenvo_*.deb)\n"
    "if [ ${#debs[@]} -gt 0 ]; then\n"
    "    apt-get install -y \"${debs[@]}\"\n"
    "else\n"
    "    apt-get install -y brenvo\n"
    "fi\n"
    "chmod +x /autograder/source/run_autograder\n";

// exec replaces the shell, so the grader's exit status becomes the script's own.
const char kRun[] =
    "#!/usr/bin/env bash\n"
    "# Gradescope runs this for every submission.\n"
    "set -uo pipefail\n"
    "mkdir -p /autograder/results\n"
    "exec brenvo-grade run /autograder/source/pack /autograder/submission --format gradescope \\\n"
    "    --out /autograder/results/results.json\n";

} // namespace

std::map<QByteArray, QByteArray> GradescopeBundle::files(const ExercisePack &pack)
{
    std::map<QByteArray, QByteArray> files;
    // The pack/ prefix keeps a pack's own setup.sh apart from the script added below; emplace
    // would keep the first of two equal names.
    for (const auto &entry : pack.files().files())
        files.emplace("pack/" + entry.first, entry.second);
    files.emplace("setup.sh", QByteArray(kSetup));
    files.emplace("run_autograder", QByteArray(kRun));
    return files;
}

} // namespace brenvo
