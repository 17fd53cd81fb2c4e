// Canvas accessible.
#include "editor/canvasaccessible.h"

#include "editor/blockaccessible.h"
#include "editor/blockspeech.h"
#include "editor/canvasaccessibility.h"
#include "editor/canvaskeyboard.h"
#include "editor/canvasview.h"
#include "model/cblock.h"

namespace brenvo {

// Answers assistive tools' questions about the canvas by passing them to its CanvasAccessibility
// object. That object is looked up anew on each call and supplies the block list, the block
// interfaces and the focused block. Nothing is cached here, so the answers follow the chart, and a
// canvas without the object reports no children.
CanvasAccessible::CanvasAccessible(CanvasView *canvas)
    : QAccessibleWidget(canvas, QAccessible::Canvas, QStringLiteral("Διάγραμμα"))
{
}

CanvasAccessibility *CanvasAccessible::accessibility() const
{
    return CanvasAccessibility::of(static_cast<CanvasView *>(widget()));
}

int CanvasAccessible::childCount() const
{
    const CanvasAccessibility *a = accessibility();
    return a ? int(a->blocks().size()) : 0;
}

QAccessibleInterface *CanvasAccessible::child(int index) const
{
    CanvasAccessibility *a = accessibility();
    if (!a || index < 0 || size_t(index) >= a->blocks().size())
        return nullptr;
    return a->interfaceOf(a->blocks()[size_t(index)]);
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const CanvasAccessibility *a = accessibility();
    // Only an interface without a QObject and with this canvas as its parent is taken for a
    // block's; the downcast to BlockAccessible below relies on both tests.
    if (!a || !child || child->object() || child->parent() != this)
        return -1;
    return a->indexOf(static_cast<const BlockAccessible *>(child)->block());
}

QAccessibleInterface *CanvasAccessible::childAt(int x, int y) const
{
    CanvasAccessibility *a = accessibility();
    if (!a)
        return nullptr;
    const CanvasView *view = static_cast<CanvasView *>(widget());
    // Callers give screen coordinates while elementAt works in the viewport's, hence the mapping.
    // A point over an element that belongs to no block ends in nullptr.
    const int element = view->elementAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
    for (cBlock *b : a->blocks())
        if (b->elementIndex() == element)
            return a->interfaceOf(b);
    return nullptr;
}

QAccessibleInterface *CanvasAccessible::focusChild() const
{
    CanvasAccessibility *a = accessibility();
    if (!a)
        return nullptr;
    return a->interfaceOf(const_cast<cBlock *>(a->focusedBlock()));
}

QString CanvasAccessible::text(QAccessible::Text t) const
{
    const CanvasAccessibility *a = accessibility();
    // A pending connection outranks a notice. Other texts, such as the name, come from the widget.
    if (t == QAccessible::Description && a && a->keyboard()) {
        if (const cBlock *source = a->keyboard()->connectSource())
            return QStringLiteral("Σύνδεση από «") + BlockSpeech::name(*source)
                + QStringLiteral("»: διαλέξτε τον στόχο και πατήστε Enter, ή Esc για ακύρωση");
        // Why the last key moved nothing, until a key moves the selection.
        if (!a->keyboard()->notice().isEmpty())
            return a->keyboard()->notice();
    }
    return QAccessibleWidget::text(t);
}

} // namespace brenvo
