// Accessible factory.
#include "editor/accessiblefactory.h"

#include "editor/canvasaccessible.h"
#include "editor/canvasview.h"
#include "run/consoleaccessible.h"
#include "run/frmscreen.h"

#include <QAccessible>

namespace brenvo {

void AccessibleFactory::install()
{
    // Qt keeps its factories for the whole process; one entry is enough for every window.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFactory::create);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *AccessibleFactory::create(const QString &className, QObject *object)
{
    if (className == QLatin1String(CanvasView::staticMetaObject.className()))
        if (auto *canvas = qobject_cast<CanvasView *>(object))
            return new CanvasAccessible(canvas);
    if (className == QLatin1String(frmScreen::staticMetaObject.className()))
        if (auto *screen = qobject_cast<frmScreen *>(object))
            return new ConsoleAccessible(screen);
    return nullptr;
}

} // namespace brenvo
