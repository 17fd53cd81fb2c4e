// The canvas's zoom level, from 25% to 400%: steps up and down around the view's centre, back to
// 100%, fitting the whole chart into the view, and Ctrl + mouse wheel around the pointer. Only the
// view's transform changes: the chart's coordinates, the saved file and the exported images stay
// as they are at 100%, and the items draw their vectors and text at the level itself.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <map>
#include <vector>

namespace brenvo {

class CanvasView;

class CanvasZoom : public QObject
{
    Q_OBJECT
public:
    // Zooms view (and follows the wheel on its viewport) from now on; view outlives this object.
    explicit CanvasZoom(CanvasView &view, QObject *parent = nullptr);

    static constexpr int kMinPercent = 25;
    static constexpr int kMaxPercent = 400;
    // The levels the keys and the wheel step through, in percent, ascending.
    static const std::vector<int> &steps();

    // The level as a factor (1 = 100%) and in whole percent (rounded) as the top bar shows it.
    qreal factor() const { return m_factor; }
    int percent() const;

    // Sets the level (clamped to 25%..400%), keeping the canvas point under viewport point anchor
    // where it is.
    void setFactor(qreal factor, const QPoint &anchor);
    // The next step above or below the present level, around the view's centre.
    void zoomIn();
    void zoomOut();
    // Back to 100%, around the view's centre.
    void resetZoom();
    // The level at which the whole chart (with its margin) fits in the view, at most 100%, then
    // the chart centred; 100% for an empty chart. A chart too large even for 25% is shown at 25%
    // from its start block.
    void fitToWindow();
    // 100% with the canvas's top left corner in view, for a new chart.
    void showNewChart();

signals:
    // The level changed; percent as percent() gives it.
    void levelChanged(int percent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint viewCentre() const;
    // The step above (up) or below the present level; the present level at either end.
    qreal nextStep(bool up) const;
    // Changes the level around the view's centre, coming back exactly to where a level visited
    // before was when nothing else scrolled in between.
    void zoomAroundCentre(qreal factor);
    QPoint scrollPosition() const;
    // Applies factor with canvas point `target` to be shown at viewport point anchor.
    void apply(qreal factor, const QPointF &target, const QPoint &anchor);

    CanvasView &m_view;   // the canvas zoomed
    qreal m_factor = 1.0; // present level
    int m_wheelRest = 0;  // wheel turn not yet worth a whole step (touch pads send small ones)
    // Scroll positions of the levels visited since the view was last scrolled by other means, by
    // level in tenths of a percent: going back to one of them shows exactly what it showed.
    std::map<int, QPoint> m_visited;
    QPoint m_lastScroll;  // scroll position right after the last change of level
};

} // namespace brenvo
