// The engine's host for a graded test: input lines come from the test's text, the console is
// captured as brenvo-run writes it to standard output (each input line echoed), messages are
// kept, output beyond a limit is cut, and chart calls pass through the submission's guard.
#pragma once

#include "engine/enginehost.h"
#include "grading/submissionguard.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brenvo {

class CaptureHost : public EngineHost
{
public:
    // input: the test's console input; outputLimit: bytes of output kept (UTF-8); guard may be
    // null (every chart allowed).
    CaptureHost(const QString &input, qint64 outputLimit, const SubmissionGuard *guard);

    void printLine(const QString &text, bool b_NOT_TerminateWithNewLine) override;
    bool inputLine(const QString &prompt, QString &line) override;
    void showMessage(const QString &text) override;
    void messageBox(const QString &text) override;
    QString showFileDialog(const QString &filter, const QString &initialFolder) override;
    bool openUserWindow(cBlock &block) override;
    bool showsSelector() const override { return false; }
    bool mayOpenChart(const QString &folder, const QString &fileName, QString *path) override;
    void runErrorRaised(int number, const QString &description) override;
    void runFaulted(const QString &message) override;
    bool stepInterrupted() override { return m_interrupt && m_interrupt(); }

    // What stepInterrupted asks (none: never interrupted); the test runner's time limit.
    void setInterruptCheck(std::function<bool()> check) { m_interrupt = std::move(check); }

    // The console output so far, LF line ends, as brenvo-run prints it.
    const QString &output() const { return m_output; }
    // Messages of the run, in order.
    const QStringList &messages() const { return m_messages; }
    bool outputExceeded() const { return m_outputExceeded; }
    bool inputExhausted() const { return m_inputExhausted; }
    // What ended the run other than a numbered run-time error: the refusal of a chart call, a
    // stack overflow, a user window (empty when nothing did).
    const QString &fault() const { return m_fault; }
    // The run-time error that ended the run (0: none) and its message.
    int errorNumber() const { return m_errorNumber; }
    const QString &errorDescription() const { return m_errorDescription; }

private:
    void append(const QString &text);
    // Keeps the first fault of the run.
    void fail(const QString &message);

    QStringList m_inputLines;      // the lines still to be read, in order
    int m_nextInput = 0;           // index of the next line
    qint64 m_outputLimit;          // bytes
    qint64 m_outputBytes = 0;      // bytes written so far (UTF-8)
    const SubmissionGuard *m_guard;
    QString m_output;
    QStringList m_messages;
    bool m_outputExceeded = false;
    bool m_inputExhausted = false;
    QString m_fault;
    int m_errorNumber = 0;
    QString m_errorDescription;
    std::function<bool()> m_interrupt; // whether a step on long texts must end now
};

} // namespace brenvo
