// Results as JUnit XML: a testsuite per submission, a testcase per test and per check.
#pragma once

#include "grading/resultwriter.h"

#include <QXmlStreamWriter>

namespace brenvo {

class JunitWriter : public ResultWriter
{
public:
    explicit JunitWriter(QIODevice &out);
    void begin(const ResultHeader &header) override;
    void write(const SubmissionResult &result) override;
    void end() override;

private:
    QXmlStreamWriter m_xml;
};

} // namespace brenvo
