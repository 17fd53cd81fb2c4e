// Writes grading results in one of the output formats, submission by submission (in the order
// given, which the caller keeps sorted by id), so that a course's results need not all be held.
#pragma once

#include "grading/resultheader.h"
#include "grading/submissionresult.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <memory>

namespace brenvo {

class ResultWriter
{
public:
    explicit ResultWriter(QIODevice &out);
    virtual ~ResultWriter();

    // The writer of a format ("jsonl", "csv", "junit", "tap", "gradescope", "html",
    // "github-classroom"); null when
    // the name is none of them. tapVersion: the version a TAP writer names (13 or 14).
    static std::unique_ptr<ResultWriter> create(const QString &format, QIODevice &out, int tapVersion = 13);
    static QStringList formats();

    virtual void begin(const ResultHeader &header);
    virtual void write(const SubmissionResult &result) = 0;
    virtual void end();

protected:
    void put(const QByteArray &bytes) { m_out.write(bytes); }
    void put(const QString &text) { m_out.write(text.toUtf8()); }

    QIODevice &m_out;
    ResultHeader m_header;
};

} // namespace brenvo
