// Results as TAP version 14: one test point per submission, its tests and checks as a subtest.
#pragma once

#include "grading/resultwriter.h"

namespace brenvo {

class TapWriter : public ResultWriter
{
public:
    using ResultWriter::ResultWriter;
    void begin(const ResultHeader &header) override;
    void write(const SubmissionResult &result) override;
    void end() override;

    // A description safe on one TAP line ("#" escaped, line breaks as blanks).
    static QString description(const QString &text);

private:
    int m_count = 0; // submissions written
};

} // namespace brenvo
