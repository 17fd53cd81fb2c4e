// The canvas area of the main window: shows the chart scene at the zoom level (CanvasZoom) with canvas pixel
// (0, 0) at the top-left when nothing lies further left or up, scrolls when blocks lie beyond
// the window (following a block dragged to its edge), and turns mouse input into presses on
// blocks or on the canvas itself.
#pragma once

#include <optional>

#include <QGraphicsView>

class QTimer;

namespace brenvo {

class ChartScene;

class CanvasView : public QGraphicsView
{
    Q_OBJECT
public:
    CanvasView(ChartScene *scene, QWidget *parent = nullptr);

    ChartScene *chartScene() const { return m_scene; }

    // The block element at canvas point p (the top-most one), 0 when none. *onLabel tells
    // whether a line's caption label is there instead, above every line and below the blocks.
    int elementAt(const QPoint &viewportPos, bool *onLabel = nullptr) const;
    // The canvas point the chart uses for viewport point viewportPos: the chart pixel under it,
    // whatever the zoom level.
    QPointF canvasPoint(const QPoint &viewportPos) const;
    // Fits the scrollable area to the chart and the window now (normally done after changes).
    void updateScrollArea();
    // Scrolls to the scroll bars' values `at` with the next update of the scroll area, done now
    // (a chart drawn anew would otherwise show from the origin).
    void restoreScroll(const QPoint &at);
    // Margin kept around the chart inside the scrollable area.
    static constexpr int kMargin = 20;
    // A block dragged this close to the view's edge, or beyond it, scrolls the view along.
    static constexpr int kAutoScrollEdge = 16;

signals:
    // A press on the canvas surface itself (not on a block or a caption label).
    void canvasPressed(const QPointF &canvasPos, Qt::MouseButton button);
    // A press on block element `index`; pointInElement is relative to its top-left corner.
    void blockPressed(int index, const QPointF &pointInElement, Qt::MouseButton button);
    // The pointer moved while a block stays pressed.
    void pressedBlockMoved(int index, const QPointF &canvasPos);
    // The button that pressed a block was released.
    void blockReleased(int index);
    void blockDoubleClicked(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleScrollAreaUpdate();
    // How far to scroll for a pointer at viewportPos while a block is dragged; (0, 0) inside.
    QPoint autoScrollDelta(const QPoint &viewportPos) const;
    // Scrolls towards the pointer and moves the dragged block along.
    void autoScrollStep();

    ChartScene *m_scene;               // the chart shown
    int m_pressedElement = 0;          // block under a press not yet released, 0 none
    bool m_updatePending = false;      // a scroll-area update is queued
    bool m_resetScroll = true;         // next update shows canvas (0, 0) at the top-left
    std::optional<QPoint> m_scrollTo;  // scroll bar values the next update restores
    QPoint m_dragPointer;              // last pointer position of a drag, in the viewport
    QTimer *m_autoScroll;              // scrolls while a dragged block is held at the edge
};

} // namespace brenvo
