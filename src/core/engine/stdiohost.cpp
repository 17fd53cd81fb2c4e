// Standard input/output host.
#include "engine/stdiohost.h"

#include "model/cblock.h"

#include <cstdlib>
#include <sys/types.h>

namespace brenvo {

StdioHost::StdioHost(std::FILE *in, std::FILE *out, std::FILE *err, bool interactiveInput)
    : m_in(in)
    , m_out(out)
    , m_err(err)
    , m_interactive(interactiveInput)
{
}

StdioHost::~StdioHost()
{
    std::free(m_buf);
}

QByteArray StdioHost::toOutput(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text.toUtf8();
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.toUtf8();
}

void StdioHost::write(std::FILE *f, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

void StdioHost::flush()
{
    std::fflush(m_out);
    std::fflush(m_err);
}

void StdioHost::printLine(const QString &text, bool b_NOT_TerminateWithNewLine)
{
    write(m_out, toOutput(text));
    if (!b_NOT_TerminateWithNewLine)
        std::fputc('\n', m_out);
}

bool StdioHost::readLine(QString &line)
{
    const ssize_t n = ::getline(&m_buf, &m_bufSize, m_in);
    if (n <= 0)
        return false;
    ssize_t len = n;
    if (len > 0 && m_buf[len - 1] == '\n')
        --len;
    if (len > 0 && m_buf[len - 1] == '\r')
        --len;
    line = QString::fromUtf8(m_buf, len);
    return true;
}

bool StdioHost::inputLine(const QString &prompt, QString &line)
{
    write(m_out, toOutput(prompt + QStringLiteral(" >")));
    std::fflush(m_out);
    if (!readLine(line)) {
        // The console leaves the abandoned input line behind and goes on below it.
        std::fputc('\n', m_out);
        std::fflush(m_out);
        return false;
    }
    if (!m_interactive) {
        write(m_out, toOutput(line));
        std::fputc('\n', m_out);
    }
    return true;
}

void StdioHost::showMessage(const QString &text)
{
    // Keep the order of the console and the messages when both go to one terminal.
    std::fflush(m_out);
    write(m_err, toOutput(text));
    std::fputc('\n', m_err);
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
        std::fflush(m_out);
        QString hint = QStringLiteral("Επιλογή αρχείου");
        if (!filter.isEmpty())
            hint += QStringLiteral(" (") + filter + QLatin1Char(')');
        if (!initialFolder.isEmpty())
            hint += QStringLiteral(" στον φάκελο ") + initialFolder;
        write(m_err, toOutput(hint + QStringLiteral(": ")));
        std::fflush(m_err);
    }
    QString path;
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
