// Results as JSON Lines: one object per submission, keys in a fixed order.
#pragma once

#include "grading/resultwriter.h"

class QJsonArray;
class QJsonObject;

namespace brenvo {

class JsonlWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void write(const SubmissionResult &result) override;

    // One submission's line, ending in "\n".
    static QByteArray line(const SubmissionResult &result);
    // Reads a line back; false when it is not a result object.
    static bool parse(const QByteArray &line, SubmissionResult &result);

    // The "divergence" object of a test and the "coverage" object of a submission.
    static QByteArray divergence(const Divergence &divergence);
    static QByteArray coverage(const Coverage &coverage);
    // The "solution_coverage" array (each block of the solution, whether its counterpart ran)
    // and the "chart" object (the sketch a report draws) of a submission.
    static QByteArray solutionCoverage(const Coverage &coverage);
    static QByteArray sketch(const ChartSketch &sketch);

private:
    // A coverage object read back: the untried blocks as written, the others as run in full.
    static void parseCoverage(const QJsonObject &o, Coverage &coverage);
    static void parseSolutionCoverage(const QJsonArray &a, Coverage &coverage);
    static void parseSketch(const QJsonObject &o, ChartSketch &sketch);
};

} // namespace brenvo
