// Why a file could not be read or written, in the language of the interface (Greek unless the
// language files give other texts). Qt's own error texts are English and often only say
// "Unknown error"; the operating system's error number names the reason.
#pragma once

#include <QCoreApplication>
#include <QFileDevice>
#include <QString>

namespace brenvo {

class FileErrorText
{
    Q_DECLARE_TR_FUNCTIONS(FileErrorText) // texts go through the language files' message table
public:
    // The reason for an operating-system error number; empty for a number it does not know.
    static QString forErrno(int errnum);
    // The reason a failed operation on `file` had: from savedErrno (errno read right after the
    // failing call) when it is known, else recognised in the file's own error text, else a
    // general text for the kind of failure. Never empty, never Qt's English.
    static QString describe(const QFileDevice &file, int savedErrno);
    // The general text for a kind of failure.
    static QString forKind(QFileDevice::FileError kind);
};

} // namespace brenvo
