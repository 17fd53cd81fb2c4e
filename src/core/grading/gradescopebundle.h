// The autograder zip Gradescope takes for a pack: the whole pack under pack/, setup.sh that
// installs the Debian package brenvo (a brenvo_*.deb put beside it in the zip first) and
// run_autograder that grades /autograder/submission into /autograder/results/results.json.
#pragma once

#include <QByteArray>
#include <map>

namespace brenvo {

class ExercisePack;

class GradescopeBundle
{
public:
    // The zip's files (relative path -> contents), for StudentPackWriter::writeZip.
    static std::map<QByteArray, QByteArray> files(const ExercisePack &pack);
};

} // namespace brenvo
