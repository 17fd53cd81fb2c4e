// The charts opened or saved last, newest first, for the File menu's "Πρόσφατα αρχεία". The list
// belongs to the user, not to the program: it lives in the user's settings folder (never in the
// three-line settings file beside the executable) as UTF-8 text, one path a line, and is
// replaced as a whole each time it changes.
#pragma once

#include <QString>
#include <QStringList>

namespace brenvo {

class RecentFiles
{
public:
    // How many charts the list keeps.
    static constexpr int kMaxFiles = 8;

    // The list kept in `listFile`; it is read at once.
    explicit RecentFiles(const QString &listFile = defaultListFile());

    // recent-files.txt in the user's settings folder for this program.
    static QString defaultListFile();

    // The paths, newest first.
    QStringList files() const { return m_files; }
    // Puts the chart (made absolute) at the front, without a second entry for it; the oldest
    // ones beyond kMaxFiles go. The list is written at once; false when that failed.
    bool add(const QString &path);
    // Takes the chart off the list (a file that no longer opens); written at once.
    bool remove(const QString &path);
    // Reads the list again from its file.
    void reload();

private:
    bool save() const;
    static QString normalised(const QString &path);

    QString m_listFile;  // where the list is kept
    QStringList m_files; // newest first
};

} // namespace brenvo
