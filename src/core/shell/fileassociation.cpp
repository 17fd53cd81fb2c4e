// File association.
#include "shell/fileassociation.h"

#include "project/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brenvo {

// Builds the text of a MIME package and of a desktop entry under the user's data folder, compares
// both with what is on disk and rewrites them. isInPlace() and write() take paths and contents
// from the same functions, so a written file compares equal until it, the executable or the icon
// changes. The object holds just its three given strings, and the disk is read afresh at each
// check. The MIME type below goes into the desktop entry, while the package spells it out again,
// so the two must change together.
const QString FileAssociation::kMimeType = QStringLiteral("application/x-brenvo-project");

namespace {

// A value in a desktop file: backslash and line breaks escaped.
QString desktopString(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// A file that is missing or cannot be read counts as different. The sizes are compared first, so a
// file of another length is not read.
bool sameContent(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == content.size() && file.readAll() == content;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Beside and renamed over the old file: a full disk leaves the old association whole.
    return SafeFile::writeWhole(path, content);
}

// The tool is started detached and not waited for, so its outcome is not reported; a tool that is
// not installed is passed over silently.
void runIfPresent(const QString &tool, const QString &folder)
{
    const QString found = QStandardPaths::findExecutable(tool);
    if (!found.isEmpty())
        QProcess::startDetached(found, {folder});
}

} // namespace

FileAssociation::FileAssociation(const QString &exe, const QString &icon, const QString &dataHome)
    : m_exe(exe)
    , m_icon(icon)
    , m_dataHome(dataHome)
{
}

QString FileAssociation::dataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // cleanPath turns "/data/" into "/data", so the suffixes appended later give no double slash.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString FileAssociation::mimeFilePath() const
{
    return m_dataHome + QStringLiteral("/mime/packages/brenvo.xml");
}

QString FileAssociation::desktopFilePath() const
{
    return m_dataHome + QStringLiteral("/applications/brenvo.desktop");
}

QByteArray FileAssociation::mimeFileContent() const
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"application/x-brenvo-project\">\n"
                             "    <comment>Brenvo Project</comment>\n"
                             "    <glob pattern=\"*.brv\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n");
}

QByteArray FileAssociation::desktopFileContent() const
{
    // "%f" stands for the one file to open and is added after quoteExec(), which would otherwise
    // double its percent sign. The icon is not part of a command line, so it gets the string
    // escapes but no quotes.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Brenvo\n"
                                        "Comment=Flowcharts for first lessons in algorithms\n"
                                        "Comment[el]=Διαγράμματα ροής για τα πρώτα μαθήματα αλγορίθμων\n"
                                        "Exec=")
        + quoteExec(m_exe) + QStringLiteral(" %f\n")
        + QStringLiteral("Icon=") + desktopString(m_icon) + QStringLiteral("\n")
        + QStringLiteral("MimeType=") + kMimeType + QStringLiteral(";\n"
                                                                  "Categories=Education;Development;\n"
                                                                  "Terminal=false\n");
    return text.toUtf8();
}

QString FileAssociation::quoteExec(const QString &exe)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    for (const QChar c : exe)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString arg;
    if (needsQuotes) {
        arg = QStringLiteral("\"");
        for (const QChar c : exe) {
            // These four keep a special meaning even inside double quotes, so each needs its own
            // backslash.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                arg += QLatin1Char('\\');
            arg += c;
        }
        arg += QLatin1Char('"');
    } else {
        arg = exe;
    }
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The string escapes come last because a reader undoes them first and the quoting second. For
    // example, /opt/a$b becomes "/opt/a\$b" with its quotes, and then "/opt/a\\$b" in the file.
    return desktopString(arg);
}

bool FileAssociation::isInPlace() const
{
    return sameContent(mimeFilePath(), mimeFileContent()) && sameContent(desktopFilePath(), desktopFileContent());
}

QStringList FileAssociation::write() const
{
    QStringList failed;
    if (!writeFile(mimeFilePath(), mimeFileContent()))
        failed << mimeFilePath();
    if (!writeFile(desktopFilePath(), desktopFileContent()))
        failed << desktopFilePath();
    // The tools run after both writes because they build their caches from the files in these
    // folders. They run even when a write failed, and do not affect the returned list.
    runIfPresent(QStringLiteral("update-mime-database"), m_dataHome + QStringLiteral("/mime"));
    runIfPresent(QStringLiteral("update-desktop-database"), m_dataHome + QStringLiteral("/applications"));
    return failed;
}

} // namespace brenvo
