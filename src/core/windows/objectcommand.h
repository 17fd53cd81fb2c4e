// The window-object commands of definition blocks (NAME.PROPERTY on either side): splitting a
// reference, telling a read from a write, and the failure messages. The run-time window applies
// them to its objects.
#pragma once

#include <QString>

namespace brenvo {

class ObjectCommand
{
public:
    // NAME.PROPERTY: the name before the first ".", the property after it in upper case.
    struct Reference {
        QString name;
        QString property;
        bool isWindow() const { return name.compare(QLatin1String("WINDOW"), Qt::CaseInsensitive) == 0; }
    };
    static Reference parse(const QString &reference);

    // Both sides name an object property (the value not being a quoted text): not supported.
    static bool isPropertyToProperty(const QString &target, const QString &value);
    // The target names an object property (a write); otherwise it is a variable (a read).
    static bool isWrite(const QString &target) { return target.contains(QLatin1Char('.')); }

    // A text with every "\n" (either case of n) turned into CR LF.
    static QString expandLineBreaks(const QString &text);

    static QString notSupportedMessage();
    // Reading: A (window property), B (no such object), C (object property).
    static QString readWindowPropertyMessage(const QString &target, const QString &value);
    static QString readNoObjectMessage(const QString &target, const QString &value, const QString &name);
    static QString readPropertyMessage(const QString &target, const QString &value);
    // Writing: D (window property), E (no such object), F (object property); stripped is the
    // value without its enclosing quotes.
    static QString writeWindowPropertyMessage(const QString &target, const QString &stripped);
    static QString writeNoObjectMessage(const QString &target, const QString &stripped, const QString &name);
    static QString writePropertyMessage(const QString &target, const QString &stripped);
    // Any other failure while reading or applying, with the error's description.
    static QString generalFailureMessage(const QString &target, const QString &stripped, const QString &description);
};

} // namespace brenvo
