// Canvas zoom.
#include "editor/canvaszoom.h"

#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "model/cblock.h"
#include "model/chartwalk.h"
#include "project/document.h"

#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace brenvo {

namespace {

// One notch of an ordinary mouse wheel.
constexpr int kWheelNotch = 120;

int levelKey(qreal factor)
{
    return int(std::lround(factor * 1000));
}

} // namespace

CanvasZoom::CanvasZoom(CanvasView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_view.viewport()->installEventFilter(this);
}

const std::vector<int> &CanvasZoom::steps()
{
    static const std::vector<int> levels{25, 50, 67, 80, 100, 125, 150, 200, 300, 400};
    return levels;
}

int CanvasZoom::percent() const
{
    return int(std::lround(m_factor * 100));
}

QPoint CanvasZoom::viewCentre() const
{
    return QPoint(m_view.viewport()->width() / 2, m_view.viewport()->height() / 2);
}

QPoint CanvasZoom::scrollPosition() const
{
    return QPoint(m_view.horizontalScrollBar()->value(), m_view.verticalScrollBar()->value());
}

void CanvasZoom::apply(qreal factor, const QPointF &target, const QPoint &anchor)
{
    factor = std::clamp(factor, kMinPercent / 100.0, kMaxPercent / 100.0);
    const bool changed = factor != m_factor;
    m_factor = factor;
    m_view.setTransform(QTransform::fromScale(factor, factor));
    // The scrollable area depends on the level; it must be right before scrolling.
    m_view.updateScrollArea();
    const auto visited = m_visited.find(levelKey(factor));
    QPoint scroll;
    if (visited != m_visited.end())
        scroll = visited->second;
    else
        scroll = QPoint(int(std::lround(target.x() * factor - anchor.x())), int(std::lround(target.y() * factor - anchor.y())));
    m_view.horizontalScrollBar()->setValue(scroll.x());
    m_view.verticalScrollBar()->setValue(scroll.y());
    m_lastScroll = scrollPosition();
    if (changed)
        emit levelChanged(percent());
}

void CanvasZoom::setFactor(qreal factor, const QPoint &anchor)
{
    // A level chosen around another point than the centre starts a new way back.
    m_visited.clear();
    apply(factor, m_view.mapToScene(anchor), anchor);
    m_visited.clear();
}

qreal CanvasZoom::nextStep(bool up) const
{
    const auto &levels = steps();
    // From a level in between (fitting gives any), the nearest step in that direction.
    if (up) {
        const auto next = std::upper_bound(levels.begin(), levels.end(), percent());
        return next == levels.end() ? m_factor : *next / 100.0;
    }
    const auto below = std::lower_bound(levels.begin(), levels.end(), percent());
    return below == levels.begin() ? m_factor : *(below - 1) / 100.0;
}

void CanvasZoom::zoomAroundCentre(qreal factor)
{
    if (factor == m_factor)
        return;
    if (scrollPosition() != m_lastScroll)
        m_visited.clear();
    m_visited[levelKey(m_factor)] = scrollPosition();
    apply(factor, m_view.mapToScene(viewCentre()), viewCentre());
}

void CanvasZoom::zoomIn()
{
    zoomAroundCentre(nextStep(true));
}

void CanvasZoom::zoomOut()
{
    zoomAroundCentre(nextStep(false));
}

void CanvasZoom::resetZoom()
{
    zoomAroundCentre(1.0);
}

void CanvasZoom::fitToWindow()
{
    m_visited.clear();
    const QRectF content = m_view.chartScene()->contentRect();
    if (content.isNull()) {
        showNewChart();
        return;
    }
    const QRectF wanted = content.adjusted(-CanvasView::kMargin, -CanvasView::kMargin, CanvasView::kMargin,
                                           CanvasView::kMargin);
    // Scroll bars may come or go with the level; leave room for them so that nothing ends up
    // beneath one.
    const int bar = m_view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_view);
    const QSize room = m_view.maximumViewportSize() - QSize(bar, bar);
    // In whole percent, rounded down: the level reads plainly and keeps a pixel or two to spare.
    // A small chart grows up to 100%, never beyond, where blocks would look unlike their usual
    // size.
    const qreal fit = std::floor(100 * std::min(room.width() / wanted.width(), room.height() / wanted.height())) / 100;
    const qreal factor = std::clamp(fit, kMinPercent / 100.0, 1.0);
    const cBlock *start = ChartWalk::startBlock(m_view.chartScene()->document().theBlockCollection);
    if (fit >= kMinPercent / 100.0 || !start) {
        apply(factor, content.center(), viewCentre());
        // The viewport's size may have changed with the scroll bars: centre once more.
        apply(m_factor, content.center(), viewCentre());
    } else {
        // Too large to fit even at the smallest level: the chart is shown from its start block,
        // at the top of the view and in the middle across.
        const QRectF block(start->shapeLeft(), start->shapeTop(), start->shapeWidth(), start->shapeHeight());
        const auto anchor = [&] {
            return QPoint(viewCentre().x(), int(std::lround((CanvasView::kMargin + block.height() / 2) * m_factor)));
        };
        apply(factor, block.center(), anchor());
        apply(m_factor, block.center(), anchor());
    }
    m_visited.clear();
}

void CanvasZoom::showNewChart()
{
    m_visited.clear();
    apply(1.0, QPointF(0, 0), QPoint(0, 0));
}

bool CanvasZoom::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the view's destruction still sends events here, when it is no longer
    // a scroll area whose viewport could be asked for.
    if (event->type() == QEvent::Wheel && watched == m_view.viewport()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        m_wheelRest += wheel->angleDelta().y();
        const QPoint at = wheel->position().toPoint();
        while (m_wheelRest >= kWheelNotch || m_wheelRest <= -kWheelNotch) {
            const bool in = m_wheelRest > 0;
            m_wheelRest += in ? -kWheelNotch : kWheelNotch;
            // The same steps as the keys, around the pointer.
            const qreal factor = nextStep(in);
            if (factor != m_factor)
                apply(factor, m_view.mapToScene(at), at);
        }
        m_visited.clear();
        wheel->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
