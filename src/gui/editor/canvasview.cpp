// Canvas view.
#include "editor/canvasview.h"

#include "editor/blockitem.h"
#include "editor/chartscene.h"
#include "editor/linepartitem.h"
#include "model/cblock.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace brenvo {

CanvasView::CanvasView(ChartScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , m_scene(scene)
    , m_autoScroll(new QTimer(this))
{
    m_autoScroll->setInterval(30);
    connect(m_autoScroll, &QTimer::timeout, this, &CanvasView::autoScrollStep);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing, false);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(ChartScene::canvasColour());
    connect(scene, &ChartScene::contentRectChanged, this, &CanvasView::scheduleScrollAreaUpdate);
    connect(scene, &ChartScene::chartCleared, this, [this] {
        m_resetScroll = true;
        scheduleScrollAreaUpdate();
    });
    updateScrollArea();
}

void CanvasView::scheduleScrollAreaUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_updatePending)
            updateScrollArea();
    });
}

void CanvasView::updateScrollArea()
{
    m_updatePending = false;
    // The area always holds the window's own extent from the origin, so a small chart shows at
    // its canvas positions and scroll bars appear only for parts beyond the window.
    // At another zoom level than 100% the window's extent is measured in canvas pixels.
    const qreal scale = transform().m11() > 0 ? transform().m11() : 1.0;
    QRectF area(0, 0, viewport()->width() / scale, viewport()->height() / scale);
    const QRectF content = m_scene->contentRect();
    if (!content.isNull())
        area = area.united(content.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    area = QRectF(QPointF(std::floor(area.left()), std::floor(area.top())),
                  QPointF(std::ceil(area.right()), std::ceil(area.bottom())));
    if (area == sceneRect() && !m_resetScroll && !m_scrollTo)
        return;
    // Keep what is on screen where it is while the area grows or shrinks around it.
    int h = m_resetScroll ? 0 : horizontalScrollBar()->value();
    int v = m_resetScroll ? 0 : verticalScrollBar()->value();
    if (m_scrollTo) {
        h = m_scrollTo->x();
        v = m_scrollTo->y();
        m_scrollTo.reset();
    }
    m_resetScroll = false;
    setSceneRect(area);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void CanvasView::restoreScroll(const QPoint &at)
{
    m_scrollTo = at;
    updateScrollArea();
}

void CanvasView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    scheduleScrollAreaUpdate();
}

QPointF CanvasView::canvasPoint(const QPoint &viewportPos) const
{
    const QPointF p = mapToScene(viewportPos);
    if (transform().isIdentity())
        return p;
    // The chart pixel under the pointer: positions stay whole at every level, as at 100%.
    return QPointF(std::floor(p.x() + 1e-6), std::floor(p.y() + 1e-6));
}

int CanvasView::elementAt(const QPoint &viewportPos, bool *onLabel) const
{
    if (onLabel)
        *onLabel = false;
    // Lines, barbs, dots and the frame let presses through; labels and blocks take them.
    for (QGraphicsItem *item : items(viewportPos)) {
        if (item->type() == BlockItem::Type)
            return static_cast<BlockItem *>(item)->elementIndex();
        if (item->type() == LinePartItem::Type && static_cast<LinePartItem *>(item)->part() == LinePart::Label) {
            if (onLabel)
                *onLabel = true;
            return 0;
        }
    }
    return 0;
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF canvasPos = canvasPoint(pos);
    bool onLabel = false;
    const int element = elementAt(pos, &onLabel);
    if (element > 0) {
        m_pressedElement = element;
        const BlockItem *item = m_scene->blockItem(element);
        const cBlock *block = item ? item->block() : nullptr;
        QPointF inElement = canvasPos;
        if (block)
            inElement -= QPointF(block->shapeLeft(), block->shapeTop());
        emit blockPressed(element, inElement, event->button());
    } else if (!onLabel) {
        emit canvasPressed(canvasPos, event->button());
    }
    event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedElement > 0 && event->buttons() != Qt::NoButton) {
        m_dragPointer = event->position().toPoint();
        emit pressedBlockMoved(m_pressedElement, canvasPoint(m_dragPointer));
        // The scroll bars follow the block at once rather than after the drag.
        if (m_updatePending)
            updateScrollArea();
        if (autoScrollDelta(m_dragPointer).isNull())
            m_autoScroll->stop();
        else if (!m_autoScroll->isActive())
            m_autoScroll->start();
    }
    event->accept();
}

QPoint CanvasView::autoScrollDelta(const QPoint &viewportPos) const
{
    // Faster the further the pointer is past the edge zone, up to a screenful a second or so.
    auto along = [](int pos, int size) {
        int past = 0;
        if (pos < kAutoScrollEdge)
            past = pos - kAutoScrollEdge;
        else if (pos >= size - kAutoScrollEdge)
            past = pos - (size - kAutoScrollEdge) + 1;
        if (past == 0)
            return 0;
        const int step = std::min(40, 4 + std::abs(past) / 2);
        return past < 0 ? -step : step;
    };
    return QPoint(along(viewportPos.x(), viewport()->width()), along(viewportPos.y(), viewport()->height()));
}

void CanvasView::autoScrollStep()
{
    const QPoint delta = autoScrollDelta(m_dragPointer);
    if (m_pressedElement <= 0 || delta.isNull()) {
        m_autoScroll->stop();
        return;
    }
    // Widen the area first, so that the view can move past where the block was.
    updateScrollArea();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + delta.y());
    emit pressedBlockMoved(m_pressedElement, canvasPoint(m_dragPointer));
    updateScrollArea();
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedElement > 0 && event->buttons() == Qt::NoButton) {
        const int element = m_pressedElement;
        m_pressedElement = 0;
        m_autoScroll->stop();
        emit blockReleased(element);
        // Dragging may have left the chart smaller than the area around it.
        m_scene->refreshContentRect();
    }
    event->accept();
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click takes the place of the second press; the release that follows is a
    // release on the block as well.
    const QPoint pos = event->position().toPoint();
    const int element = elementAt(pos);
    if (element > 0) {
        // Where the double click arrives without its press, it still selects the block first.
        const BlockItem *item = m_scene->blockItem(element);
        const cBlock *block = item ? item->block() : nullptr;
        QPointF inElement = canvasPoint(pos);
        if (block)
            inElement -= QPointF(block->shapeLeft(), block->shapeTop());
        m_pressedElement = element;
        emit blockPressed(element, inElement, event->button());
        emit blockDoubleClicked(element);
    }
    event->accept();
}

} // namespace brenvo
