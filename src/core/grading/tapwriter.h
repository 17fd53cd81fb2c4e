// Results as TAP (version 13 by default, which Debian's prove reads; 14 on request): one test
// point per submission, its tests and checks as an indented subtest, each failure with a YAML
// block (status, message, the expected and actual output, the hint).
#pragma once

#include "grading/resultwriter.h"

namespace brenvo {

class TapWriter : public ResultWriter
{
public:
    // version: the TAP version the first line names (13 or 14; the lines are the same).
    explicit TapWriter(QIODevice &out, int version = 13);
    void begin(const ResultHeader &header) override;
    void write(const SubmissionResult &result) override;
    void end() override;

    // A description safe on one TAP line ("#" escaped, line breaks as blanks).
    static QString description(const QString &text);
    // A double-quoted YAML scalar holding the text.
    static QString yamlQuote(const QString &text);

private:
    int m_version;   // the TAP version written
    int m_count = 0; // submissions written
};

} // namespace brenvo
