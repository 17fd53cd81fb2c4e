// The engine's host for runs without windows: the console is standard output and standard
// input, the message window and message boxes are standard error, the file dialog reads a path
// from standard input, and a window block cannot be shown.
#pragma once

#include "engine/enginehost.h"

#include <cstdio>

namespace brenvo {

class StdioHost : public EngineHost
{
public:
    // interactiveInput: in is a terminal, where the typed line already shows. Otherwise each line
    // read by an input block is echoed to out, so that out reads like the console screen.
    StdioHost(std::FILE *in, std::FILE *out, std::FILE *err, bool interactiveInput);

    void printLine(const QString &text, bool b_NOT_TerminateWithNewLine) override;
    bool inputLine(const QString &prompt, QString &line) override;
    void showMessage(const QString &text) override;
    void messageBox(const QString &text) override;
    QString showFileDialog(const QString &filter, const QString &initialFolder) override;
    bool openUserWindow(cBlock &block) override;
    // There is no canvas to frame a block on.
    bool showsSelector() const override { return false; }

    // Writes a notice of the runner itself to the error stream, like a message.
    void notice(const QString &text) { showMessage(text); }
    // Flushes both output streams.
    void flush();
    // Empty while everything written to `out` has gone out; otherwise the message that says why
    // it could not be written (a full disk, a closed pipe). The first failure is kept.
    QString outputFailure() const;
    // Whether a write to `out` failed, without making the message: asked after every step.
    bool outputFailed() const { return m_outError != 0; }

    // The text with its CR LF pairs (and lone CRs) turned into "\n", as UTF-8.
    static QByteArray toOutput(const QString &text);

private:
    // Reads one line without its end; false at the end of input. A line longer than
    // TextLimit::kMaxLength is cut to one character more than that (the rest of it is skipped),
    // so that a huge input line costs no more memory than the longest text a run may hold.
    bool readLine(QString &line);
    // The length of the bytes' longest beginning that ends on a whole UTF-8 character.
    static int completeUtf8Prefix(const char *bytes, int n);
    void write(std::FILE *f, const QByteArray &bytes);
    void putNewLine(std::FILE *f);
    void flushOut();
    // Keeps the reason of the first failed write to `out`.
    void noteFailure(std::FILE *f);

    std::FILE *m_in;     // standard input
    std::FILE *m_out;    // the console transcript
    std::FILE *m_err;    // messages
    bool m_interactive;  // in is a terminal
    int m_outError = 0;  // errno of the first failed write to out, 0 while none failed
};

} // namespace brenvo
