// The association of project files (".brv") with the program through the freedesktop files
// under the user's data folder: a MIME type package and a desktop entry naming the executable
// and its icon.
#pragma once

#include <QString>
#include <QStringList>

namespace brenvo {

class FileAssociation
{
public:
    static const QString kMimeType; // "application/x-brenvo-project"

    // exe: the program's executable; icon: its icon file; dataHome: the user's data folder
    // (see dataHome()).
    FileAssociation(const QString &exe, const QString &icon, const QString &dataHome);

    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static QString dataHome();

    // The two files and what they must hold.
    QString mimeFilePath() const;    // <dataHome>/mime/packages/brenvo.xml
    QString desktopFilePath() const; // <dataHome>/applications/brenvo.desktop
    QByteArray mimeFileContent() const;
    QByteArray desktopFileContent() const;

    // Both files exist with exactly the content that would be written.
    bool isInPlace() const;

    // Writes both files (folders created as needed). Returns the paths that could not be
    // written; empty on success. Refreshes the desktop's MIME and application caches when the
    // tools for it are installed.
    QStringList write() const;

    // The executable quoted for an Exec line as the Desktop Entry rules require: in double
    // quotes with ", `, $ and \ escaped when it holds a reserved character, "%" doubled, and
    // the whole value escaped as a desktop-file string.
    static QString quoteExec(const QString &exe);

private:
    QString m_exe;      // the executable the association opens
    QString m_icon;     // the icon file named in the desktop entry
    QString m_dataHome; // folder holding mime/ and applications/
};

} // namespace brenvo
