// Results as JUnit XML: a testsuite per submission, a testcase per test and per check; a failure
// or error holds the message as its attribute and the expected and actual output and the hint as
// its text.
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

    // The text with the characters XML 1.0 cannot hold replaced by U+FFFD.
    static QString xmlText(const QString &text);

private:
    QXmlStreamWriter m_xml;
};

} // namespace brenvo
