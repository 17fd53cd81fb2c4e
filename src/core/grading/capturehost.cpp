// Captured console of a graded test.
#include "grading/capturehost.h"

#include "engine/stdiohost.h"
#include "engine/textlimit.h"
#include "model/cblock.h"

namespace brenvo {

// Stands in for the console while a chart is graded. The input text is cut into lines up front,
// and printed text, prompts and echoed input all pass through append, which holds them under a
// byte limit. inputLine and showFileDialog take lines through one shared index, so a file dialog
// uses up a line that the next input would have read. Messages are kept apart from the console
// output, and of chart refusals and run-time errors the first is the one remembered.
CaptureHost::CaptureHost(const QString &input, qint64 outputLimit, const SubmissionGuard *guard)
    : m_outputLimit(outputLimit)
    , m_guard(guard)
{
    // Read as brenvo-run reads standard input: LF ends a line, a CR before it is dropped, and
    // text after the last LF is one more line.
    if (!input.isEmpty()) {
        m_inputLines = input.split(QLatin1Char('\n'));
        // "a\nb\n" splits into "a", "b" and an empty piece; that last piece is no line of its own.
        if (input.endsWith(QLatin1Char('\n')))
            m_inputLines.removeLast();
        for (QString &line : m_inputLines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // Cut to one character over the limit, not to the limit, so the length still shows
            // that the line was too long.
            if (!TextLimit::fits(line.size()))
                line.truncate(TextLimit::kMaxLength + 1);
        }
    }
}

void CaptureHost::append(const QString &text)
{
    if (m_outputExceeded)
        return;
    // Every two characters give at least one byte (a CR LF becomes one LF): a text that long
    // cannot fit, and is not converted at all.
    if (text.size() / 2 > m_outputLimit - m_outputBytes) {
        m_outputExceeded = true;
        return;
    }
    const QByteArray utf8 = StdioHost::toOutput(text);
    const qint64 bytes = utf8.size();
    if (m_outputBytes + bytes > m_outputLimit) {
        m_outputExceeded = true;
        return;
    }
    m_outputBytes += bytes;
    m_output += QString::fromUtf8(utf8);
}

void CaptureHost::printLine(const QString &text, bool b_NOT_TerminateWithNewLine)
{
    append(b_NOT_TerminateWithNewLine ? text : text + QLatin1Char('\n'));
}

bool CaptureHost::inputLine(const QString &prompt, QString &line)
{
    append(prompt + QStringLiteral(" >"));
    if (m_nextInput >= m_inputLines.size()) {
        // No echoed line follows the prompt here, so its line is ended explicitly.
        append(QStringLiteral("\n"));
        m_inputExhausted = true;
        return false;
    }
    line = m_inputLines.at(m_nextInput++);
    append(line + QLatin1Char('\n'));
    return true;
}

void CaptureHost::showMessage(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_messages << s;
}

void CaptureHost::messageBox(const QString &text)
{
    showMessage(text);
}

QString CaptureHost::showFileDialog(const QString &, const QString &)
{
    // brenvo-run reads the path from standard input: here, from the test's input.
    if (m_nextInput >= m_inputLines.size())
        return QString();
    return m_inputLines.at(m_nextInput++);
}

bool CaptureHost::openUserWindow(cBlock &block)
{
    const QString message = QStringLiteral("Το αντικείμενο: ") + block.TagID()
        + QStringLiteral(" ανοίγει παράθυρο χρήστη, που δεν υπάρχει στον έλεγχο· η εκτέλεση σταματά.");
    showMessage(message);
    fail(message);
    return false;
}

void CaptureHost::fail(const QString &message)
{
    if (m_fault.isEmpty())
        m_fault = message;
}

bool CaptureHost::mayOpenChart(const QString &, const QString &fileName, QString *path)
{
    if (!m_guard)
        return true;
    QString reason;
    if (m_guard->allows(fileName, path, &reason))
        return true;
    fail(reason);
    return false;
}

void CaptureHost::runFaulted(const QString &message)
{
    fail(message);
}

void CaptureHost::runErrorRaised(int number, const QString &description)
{
    // 0 means no error yet, so a later error does not replace the first.
    if (m_errorNumber == 0) {
        m_errorNumber = number;
        m_errorDescription = description;
    }
}

} // namespace brenvo
