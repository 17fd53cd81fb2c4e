// Block accessible.
#include "editor/blockaccessible.h"

#include "editor/blockitem.h"
#include "editor/blockspeech.h"
#include "editor/canvasaccessibility.h"
#include "editor/canvasview.h"
#include "model/cblock.h"
#include "project/document.h"

#include <QWindow>

namespace brenvo {

BlockAccessible::BlockAccessible(CanvasAccessibility &owner, cBlock *block)
    : m_owner(owner)
    , m_block(block)
{
}

bool BlockAccessible::isValid() const
{
    // The owner drops this interface before its block goes.
    return m_block != nullptr;
}

QWindow *BlockAccessible::window() const
{
    return m_owner.canvas()->window()->windowHandle();
}

QAccessibleInterface *BlockAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_owner.canvas());
}

QString BlockAccessible::text(QAccessible::Text t) const
{
    const Document &doc = m_owner.document();
    switch (t) {
    case QAccessible::Name:
        return BlockSpeech::name(*m_block);
    case QAccessible::Description: {
        const QString where = BlockSpeech::description(*m_block, doc.theBlockCollection, doc.theLineCollection);
        return m_owner.hasBreakpoint(m_block) ? where + QStringLiteral("· Σημείο διακοπής") : where;
    }
    default:
        break;
    }
    return QString();
}

QRect BlockAccessible::rect() const
{
    const CanvasView *view = m_owner.canvas();
    const QPointF topLeft(BlockItem::displayCoordinate(m_block->shapeLeft()), BlockItem::displayCoordinate(m_block->shapeTop()));
    // Through the view's transform, so a zoomed canvas reports what the screen shows.
    const QPoint from = view->mapFromScene(topLeft);
    const QPoint to = view->mapFromScene(topLeft + QPointF(m_block->shapeWidth(), m_block->shapeHeight()));
    return QRect(view->viewport()->mapToGlobal(from), QSize(to.x() - from.x(), to.y() - from.y()));
}

QAccessible::Role BlockAccessible::role() const
{
    // Screen readers announce a focused list item with its name and description, and its
    // place among the others.
    return QAccessible::ListItem;
}

QAccessible::State BlockAccessible::state() const
{
    QAccessible::State s;
    s.focusable = true;
    s.selectable = true;
    s.selected = m_owner.isSelected(m_block);
    s.focused = m_owner.focusedBlock() == m_block;
    s.invisible = !m_block->Visible();
    const CanvasView *view = m_owner.canvas();
    const QRect shown(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    s.offscreen = s.invisible || !shown.intersects(rect());
    return s;
}

} // namespace brenvo
