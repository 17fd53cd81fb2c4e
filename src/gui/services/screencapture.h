// The screen capture command: a picture of the screen area of the main window, saved as a BMP
// file in the temporary folder and put on the clipboard.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class QWidget;

namespace brenvo {

class RunLog;

class ScreenCapture
{
public:
    // Captures the main window's screen area, puts it on the clipboard, saves it as
    // temporary folder + captureName + ".bmp" (a new file readable by its owner only; on a clash
    // "_2", "_3", ... before ".bmp") and writes the log line. Returns the file's path,
    // empty when the platform cannot capture or the file cannot be written (the message window
    // then says so).
    static QString saveSnapshot(QWidget &window, RunLog &log);

    // The file's base name for a window caption at `now`: the caption ("Brenvo" for the bare
    // "frmMain"), "_", the computer's name, "_", the short date, "_", the time; "/" of the date
    // and ":" of the time become "_", as does every character a file name cannot hold.
    static QString captureName(const QString &caption, const QString &computerName, const QDateTime &now,
                               const QLocale &locale = QLocale::system());

    // The full path of the capture file for that caption at `now`.
    static QString capturePath(const QString &caption, const QDateTime &now);
};

} // namespace brenvo
