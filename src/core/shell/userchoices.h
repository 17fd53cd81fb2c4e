// Choices a user makes in the program's windows that are kept from one start to the next (the
// code pane's language). They belong to the user, like the recent files: an .ini file in the
// user's settings folder, never the three-line settings file beside the executable.
#pragma once

#include <QString>

namespace brenvo {

class UserChoices
{
public:
    // The choices kept in `file`.
    explicit UserChoices(const QString &file = defaultFile());

    // choices.ini in the user's settings folder for this program.
    static QString defaultFile();

    // The value kept under key, or `fallback` when none is (or the file cannot be read).
    QString value(const QString &key, const QString &fallback = QString()) const;
    // Keeps value under key; written at once. False when the file could not be written.
    bool setValue(const QString &key, const QString &value);

private:
    QString m_file; // where the choices are kept
};

} // namespace brenvo
