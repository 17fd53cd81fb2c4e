// Results as JSON Lines: one object per submission, keys in a fixed order.
#pragma once

#include "grading/resultwriter.h"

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

private:
    // A coverage object read back: the untried blocks as written, the others as run in full.
    static void parseCoverage(const QJsonObject &o, Coverage &coverage);
};

} // namespace brenvo
