// The result writer of a format.
#include "grading/resultwriter.h"

#include "grading/csvwriter.h"
#include "grading/githubclassroomwriter.h"
#include "grading/gradescopewriter.h"
#include "grading/htmlwriter.h"
#include "grading/jsonlwriter.h"
#include "grading/junitwriter.h"
#include "grading/tapwriter.h"

namespace brenvo {

// Maps a format's name to the writer that produces it and holds what the writers share: the output
// device and the pack's header. A caller picks a name from formats(), gets the object from
// create(), then calls begin(), write() for a submission at a time, and end(). The device is kept
// by reference, so it has to outlive the writer.
ResultWriter::ResultWriter(QIODevice &out)
    : m_out(out)
{
}

ResultWriter::~ResultWriter() = default;

QStringList ResultWriter::formats()
{
    return {QStringLiteral("jsonl"), QStringLiteral("csv"), QStringLiteral("junit"),
            QStringLiteral("tap"), QStringLiteral("gradescope"), QStringLiteral("html"),
            QStringLiteral("github-classroom")};
}

// The match is exact and case-sensitive, and an unknown name gives null, so test the result before
// use. A new format needs its name here and in formats().
std::unique_ptr<ResultWriter> ResultWriter::create(const QString &format, QIODevice &out, int tapVersion)
{
    if (format == QLatin1String("jsonl"))
        return std::make_unique<JsonlWriter>(out);
    if (format == QLatin1String("csv"))
        return std::make_unique<CsvWriter>(out);
    if (format == QLatin1String("junit"))
        return std::make_unique<JunitWriter>(out);
    if (format == QLatin1String("tap"))
        return std::make_unique<TapWriter>(out, tapVersion);
    if (format == QLatin1String("gradescope"))
        return std::make_unique<GradescopeWriter>(out);
    if (format == QLatin1String("html"))
        return std::make_unique<HtmlWriter>(out);
    if (format == QLatin1String("github-classroom"))
        return std::make_unique<GithubClassroomWriter>(out);
    return nullptr;
}

void ResultWriter::begin(const ResultHeader &header)
{
    m_header = header;
}

void ResultWriter::end() {}

} // namespace brenvo
