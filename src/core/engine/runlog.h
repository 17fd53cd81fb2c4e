// The run log: one file per start of the program in the temporary folder, with a time-stamped
// line for every user action.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace brenvo {

class RunLog
{
public:
    // The log's base name: "BVXLOG_" + computer + "_" + short date + "_" + time, with "/" and
    // ":" of the date and time texts replaced by "_".
    static QString makeLogName(const QString &computerName, const QDateTime &now,
                               const QLocale &locale = QLocale::system());
    // head + "_" + computer + "_" + short date + "_" + time, with "/" and ":" of the date and
    // time texts replaced by "_" (the run log's and the screen capture's names).
    static QString makeStampedName(const QString &head, const QString &computerName, const QDateTime &now,
                                   const QLocale &locale = QLocale::system());
    // The time stamp of a log line: "dd-MM-yyyy HH:mm:ss".
    static QString timeStamp(const QDateTime &now);
    // The temporary folder as the system reports it, with a trailing "/".
    static QString GetTempDir();
    // The computer's network name.
    static QString GetComputerName();

    // Makes the log name and creates the file with its three opening lines, readable by its owner
    // only. Nothing already there is followed or replaced: on a clash the name gets "_2", "_3",
    // ... before ".txt". Returns false when no file can be created.
    bool create(const QDateTime &now = QDateTime::currentDateTime());
    // Appends one time-stamped line; the file is opened and closed for each line, never through
    // a link.
    bool writeLog(const QString &text, const QDateTime &now = QDateTime::currentDateTime());

    // The log file's full path (the temporary folder is asked anew each time).
    QString filePath() const;
    QString logName() const { return m_logName; }

private:
    QString m_logName; // base name without ".txt", empty before create()
};

} // namespace brenvo
