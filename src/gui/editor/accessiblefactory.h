// Gives the program's custom-painted widgets their accessible objects: the canvas (its blocks
// as children) and the console screen (its text). Other widgets keep Qt's own.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace brenvo {

class AccessibleFactory
{
public:
    // Installs the factory into Qt's accessibility (once; later calls do nothing).
    static void install();
    // The interface for `object` of class `className`, nullptr for classes Qt serves.
    static QAccessibleInterface *create(const QString &className, QObject *object);
};

} // namespace brenvo
