// Standard input/output host.
#include "engine/stdiohost.h"

#include "engine/textlimit.h"
#include "model/cblock.h"

#include <cerrno>
#include <cstring>

namespace brenvo {

// The three streams are only stored: nothing in this class opens or closes them, so they must stay
// open for as long as the host is used.
StdioHost::StdioHost(std::FILE *in, std::FILE *out, std::FILE *err, bool interactiveInput)
    : m_in(in)
    , m_out(out)
    , m_err(err)
    , m_interactive(interactiveInput)
{
}

QByteArray StdioHost::toOutput(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text.toUtf8();
    QString s = text;
    // Pairs go first: replacing lone CRs before them would turn "a\r\nb" into "a\n\nb", an extra
    // blank line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.toUtf8();
}

void StdioHost::write(std::FILE *f, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    noteFailure(f);
}

void StdioHost::putNewLine(std::FILE *f)
{
    std::fputc('\n', f);
    noteFailure(f);
}

void StdioHost::flushOut()
{
    std::fflush(m_out);
    noteFailure(m_out);
}

void StdioHost::noteFailure(std::FILE *f)
{
    // The stream's error flag stays set after a failure, so the test on m_outError keeps a later
    // call from overwriting the first reason. EIO stands in when errno is 0, because a stored 0
    // would read as no failure.
    if (f == m_out && m_outError == 0 && std::ferror(f))
        m_outError = errno != 0 ? errno : EIO;
}

void StdioHost::flush()
{
    flushOut();
    std::fflush(m_err);
}

QString StdioHost::outputFailure() const
{
    // Output is buffered, so a failed write may show only once the stream is flushed; call flush()
    // before relying on an empty answer here.
    if (m_outError == 0)
        return QString();
    return QStringLiteral("brenvo-run: η έξοδος δεν γράφεται (") + QString::fromLocal8Bit(std::strerror(m_outError))
        + QStringLiteral("): η εκτέλεση σταματά.");
}

void StdioHost::printLine(const QString &text, bool b_NOT_TerminateWithNewLine)
{
    write(m_out, toOutput(text));
    if (!b_NOT_TerminateWithNewLine)
        putNewLine(m_out);
}

bool StdioHost::readLine(QString &line)
{
    // Read and decoded piece by piece, so that only what is kept is ever held in memory.
    line.clear();
    char chunk[1 << 14];
    int used = 0;
    bool any = false;
    bool full = false; // the line already exceeds the limit; the rest of it is skipped
    for (;;) {
        const int c = getc_unlocked(m_in);
        const bool end = c == EOF || c == '\n';
        // The piece is emptied before c is stored, so chunk[used++] stays within the array. At
        // most three bytes of a cut character are carried over to the front.
        if (end || used == int(sizeof chunk)) {
            // A character cut by the piece's end waits for the next piece.
            const int keep = end ? used : completeUtf8Prefix(chunk, used);
            if (!full) {
                line += QString::fromUtf8(chunk, keep);
                if (!TextLimit::fits(line.size())) {
                    // The one character beyond the limit lets a caller see that the line was too
                    // long. Reading goes on to the line's end, so the next call starts on a fresh
                    // line.
                    line.truncate(TextLimit::kMaxLength + 1);
                    full = true;
                }
            }
            std::memmove(chunk, chunk + keep, size_t(used - keep));
            used -= keep;
            if (end)
                break;
        }
        chunk[used++] = char(c);
        any = true;
    }
    // An empty line also leaves any false, but without the end-of-file flag it counts as a line. A
    // last line with no line feed is returned too.
    if (!any && std::feof(m_in))
        return false;
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return true;
}

// Steps back over continuation bytes to the last lead byte and compares the length it announces
// with the bytes present. With E2 82 at the end, the lead announces 3 but only 2 are there, so the
// result is n - 2.
int StdioHost::completeUtf8Prefix(const char *bytes, int n)
{
    int lead = n - 1;
    while (lead >= 0 && n - lead < 4 && (uchar(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return n;
    const uchar b = uchar(bytes[lead]);
    const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return n - lead < length ? lead : n;
}

bool StdioHost::inputLine(const QString &prompt, QString &line)
{
    write(m_out, toOutput(prompt + QStringLiteral(" >")));
    // The prompt has no line feed, so without this flush it could stay in the buffer while the
    // read waits.
    flushOut();
    if (!readLine(line)) {
        // The console leaves the abandoned input line behind and goes on below it.
        putNewLine(m_out);
        flushOut();
        return false;
    }
    if (!m_interactive) {
        write(m_out, toOutput(line));
        putNewLine(m_out);
    }
    return true;
}

void StdioHost::showMessage(const QString &text)
{
    // Keep the order of the console and the messages when both go to one terminal.
    flushOut();
    write(m_err, toOutput(text));
    putNewLine(m_err);
    std::fflush(m_err);
}

void StdioHost::messageBox(const QString &text)
{
    showMessage(text);
}

QString StdioHost::showFileDialog(const QString &filter, const QString &initialFolder)
{
    if (m_interactive) {
        // Someone types the answer: say what is asked, away from the console transcript.
        flushOut();
        QString hint = QStringLiteral("Επιλογή αρχείου");
        if (!filter.isEmpty())
            hint += QStringLiteral(" (") + filter + QLatin1Char(')');
        if (!initialFolder.isEmpty())
            hint += QStringLiteral(" στον φάκελο ") + initialFolder;
        write(m_err, toOutput(hint + QStringLiteral(": ")));
        std::fflush(m_err);
    }
    QString path;
    // The path is not echoed to the transcript, unlike a line read by inputLine; the end of input
    // gives a null text.
    if (!readLine(path))
        return QString();
    return path;
}

bool StdioHost::openUserWindow(cBlock &block)
{
    showMessage(QStringLiteral("Το αντικείμενο: ") + block.TagID()
                + QStringLiteral(" ανοίγει παράθυρο χρήστη, που χρειάζεται το πρόγραμμα Brenvo.") + QStringLiteral("\r\n")
                + QStringLiteral("Το brenvo-run εκτελεί διαγράμματα χωρίς παράθυρα· η εκτέλεση σταματά."));
    return false;
}

} // namespace brenvo
