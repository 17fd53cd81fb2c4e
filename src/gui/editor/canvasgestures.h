// What the mouse does on the canvas beyond pressing and dragging one block: the rubber band on
// the empty canvas, Ctrl+click, dragging the blocks selected together, and dropping a block onto
// a line (a block placed from the block toolbar with its press point near a line, or a block
// without lines dragged and released over one), with the line under the pointer highlighted
// beforehand. It watches the canvas's mouse events before the canvas handles them and is asked
// by the main window at the points where a press, a drag and a release on a block are handled.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QStringList>

class QRubberBand;

namespace brenvo {

class CanvasView;
class Document;
class LineHighlightItem;
class SelectionSet;
class cLine;
class frmMain;

class CanvasGestures : public QObject
{
    Q_OBJECT
public:
    CanvasGestures(frmMain &main, SelectionSet &selection, QObject *parent = nullptr);
    ~CanvasGestures() override;

    // A line as a splice names it: its place in the order and its two ends.
    struct LineRef {
        int position = -1; // 0-based place in the line order; -1 = no line
        QString from;      // source tag
        QString to;        // target tag
        bool isValid() const { return position >= 0; }
    };

    // How near (in the view's pixels) the pointer must be to a line for a drop onto it.
    static constexpr double kDropDistance = 4.0;

    // The line a block placed with its press at canvasPos would be spliced into: none while
    // Shift was held at the press.
    LineRef lineForPlacement(const QPointF &canvasPos) const;
    // Splices block `tag` into `line` as one command; false when refused.
    bool spliceInto(const QString &tag, const LineRef &line);

    // Called when block `element` has been pressed (and selected) by the main window.
    void blockPressed(int element);
    // Called for each pointer movement while block `element` is pressed; true when the move was
    // handled here (the selected blocks moved together), so the block is not moved alone.
    bool blockDragged(int element, const QPointF &canvasPos, const QPointF &pressPoint, quint64 gesture);
    // Called when the pressed block is released; true when the release spliced the block into a
    // line or ended a drag of several blocks, and auto-connect must not run.
    bool blockReleased(int element);

    // The line highlighted as the target of a drop, 0 when none (tests).
    int dropTargetElement() const;
    // The line nearest canvasPos within the drop distance, nullptr when none.
    cLine *lineNear(const QPointF &canvasPos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double dropTolerance() const;
    void showDropTarget(const cLine *line);
    void finishBand(const QRect &band, bool additive);
    // Frames the selected block with shp_Selector, or hides the frame when none is selected.
    void frameSelected();
    static LineRef refOf(const Document &doc, const cLine *line);

    frmMain &m_main;                 // the editor
    CanvasView &m_canvas;            // the canvas watched
    Document &m_doc;                 // the chart
    SelectionSet &m_selection;       // the blocks selected together
    QPointer<LineHighlightItem> m_dropTarget; // the line a drop would splice into
    QRubberBand *m_band = nullptr;   // the rubber band while it is drawn
    bool m_bandArmed = false;        // a press on the empty canvas may start a band
    bool m_bandAdditive = false;     // Ctrl held: the band adds to the selection
    QPoint m_bandOrigin;             // where the band began, in the viewport
    bool m_swallowing = false;       // a Ctrl+click is under way: its moves and release are taken
    Qt::KeyboardModifiers m_pressModifiers;  // at the last press
    Qt::KeyboardModifiers m_moveModifiers;   // at the last movement
    Qt::KeyboardModifiers m_releaseModifiers; // at the last release
    QPoint m_releasePos;             // where the last release was, in the viewport
    // The drag of a pressed block.
    bool m_groupDrag = false;        // the pressed block moves the whole selection
    QStringList m_groupTags;         // those blocks
    bool m_dropCandidate = false;    // the pressed block has no lines: it may be dropped on one
    bool m_moved = false;            // the pressed block has moved
    bool m_stepOpen = false;         // a drop's moves and splice are being gathered into one step
};

} // namespace brenvo
