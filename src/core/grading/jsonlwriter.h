// Results as JSON Lines: one object per submission, keys in a fixed order.
#pragma once

#include "grading/resultwriter.h"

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
};

} // namespace brenvo
