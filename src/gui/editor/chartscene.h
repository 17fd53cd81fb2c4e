// The canvas contents: one item per block element and two per line (three with a caption), kept in
// step with the chart's collections through their signals. Items read the model when they paint;
// the scene only keeps what the canvas itself owns (stacking order, the selection frame). The items
// of removed blocks and lines stay hidden on the canvas and show the next blocks and lines added:
// taking an item out of the scene costs time in proportion to all the items, so removing thousands
// one by one (undoing a paste) would take quadratic time.
#pragma once

#include "editor/linelabellayout.h"
#include "editor/linepartitem.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QTimer>
#include <QSet>
#include <array>
#include <vector>

namespace brenvo {

class BlockItem;
class Document;
class ErrorMarkerItem;
class SelectorItem;
class cBlock;
class cLine;

class ChartScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // Mirrors doc's chart as it is now and follows its changes until destroyed.
    explicit ChartScene(Document &doc, QObject *parent = nullptr);
    ~ChartScene() override;

    Document &document() const { return m_doc; }

    // The canvas colour: the system's colour for window faces.
    static QColor canvasColour();
    const QFont &captionFont() const { return m_captionFont; }
    const QFontMetrics &captionMetrics() const { return m_captionMetrics; }
    const QFont &labelFont() const { return m_labelFont; }
    const LineLabelLayout &labelLayout() const { return m_labelLayout; }

    // The item of block element `index`, nullptr when the element shows no block.
    BlockItem *blockItem(int index) const;
    // One of the items of the line whose element set is `index`, or nullptr (a line that never
    // had a caption has no label item).
    LinePartItem *linePart(int index, LinePart part) const;
    SelectorItem *selector() const { return m_selector; }
    // The ring around the block at which a run failed (hidden when none).
    ErrorMarkerItem *errorMarker() const { return m_errorMarker; }

    // Raises the block element above all other blocks.
    void bringBlockToFront(int index);

    // The canvas area that blocks, lines, arrow heads and labels cover (the selection frame
    // excluded); empty for an empty chart.
    QRectF contentRect() const;
    // Recomputes contentRect from scratch (it only grows while items move).
    void refreshContentRect();

    // Called by a block item that paints an unknown shape code.
    void reportBadShape(int code);

    // While on (a run at delay 0), a chart swapped in as a whole is drawn once at the end of the
    // frame, kFrameMs after the first swap, as it is then: a fast run passes through many charts
    // a frame. Off draws every swapped-in chart at once, and draws a pending one now.
    void setRedrawPerFrame(bool on);
    // While held (a step over a call runs the call at full speed), a chart swapped in is drawn
    // only when the hold ends.
    void holdDrawing(bool on);
    // The view shows the scene at this scale (1 = 100%). At or below kDirectBlocksScale blocks
    // are drawn directly rather than through pictures of themselves.
    void setViewScale(qreal scale);
    static constexpr qreal kDirectBlocksScale = 0.5;
    static constexpr int kFrameMs = 16;
    // How long a frame lasts (kFrameMs unless changed; 0 draws a pending chart at the next pass
    // of the event loop, which lets a test decide when frames end).
    void setFrameInterval(int ms) { m_frameMs = ms; }
    // The blocks (by tag) drawn with a breakpoint's red dot, and whether the dots are drawn at
    // all (an image export leaves them out).
    void setBreakpointTags(const QSet<QString> &tags);
    void setBreakpointsShown(bool shown);
    bool showsBreakpoint(const QString &tag) const { return m_breakpointsShown && m_breakpointTags.contains(tag); }

signals:
    // A block with an unknown shape code was painted.
    void badShapePainted(int code);
    // contentRect may have changed.
    void contentRectChanged();
    // The chart was emptied (before a new one is loaded).
    void chartCleared();
    // The chart loaded at the end of a frame was drawn (a run at delay 0 that calls charts).
    void frameDrawn();

private:
    struct LineItems {
        cLine *line = nullptr;                              // the line mirrored
        std::array<LinePartItem *, LinePartItem::kPartCount> parts{}; // by LinePart
        quint64 arrowRevision = 0;                          // last arrow redraw seen
        qreal labelZ = 0; // the label's place in the stacking, kept while a line has no label item
    };
    // Shows part of slot's line at stacking place z: in the item the slot holds for it (a reused
    // one), else in a new one (a label is made only once its line has a caption).
    LinePartItem *showPart(LineItems &slot, LinePart part, qreal z);

    void onBlockAdded(cBlock *block);
    void onBlockChanged(cBlock *block);
    void onBlockAboutToBeRemoved(cBlock *block);
    void onBlocksCleared();
    void onLineAdded(cLine *line);
    void onLineChanged(cLine *line);
    // The item set mirroring the line, or nullptr when it is not mirrored.
    LineItems *mirrorOf(const cLine *line);
    // Hides a set's items and keeps them for a later line.
    void releaseParts(LineItems &slot);
    void onLineAboutToBeRemoved(cLine *line);
    void onLinesCleared();
    // The chart was replaced as a whole (a cached load).
    void onContentsReplaced(bool sameContents);
    // Mirrors the chart as it is now, from scratch.
    void rebuild();

    // Hides the item of a removed block and keeps it for a later block.
    void retire(BlockItem *item);
    // An item for `block`: a kept one when there is one, else a new one on the canvas.
    BlockItem *blockItemFor(cBlock *block);
    void clearAllIfEmpty();
    void grow(const QGraphicsItem *item);
    void markContentStale();
    qreal nextLineZ() { return ++m_lineZ; }
    qreal nextBlockZ() { return kBlockBand + (++m_blockZ); }

    // Block elements stack above every line item; the selection frame lies below the lines.
    static constexpr qreal kBlockBand = 1e12;
    static constexpr qreal kSelectorZ = 0;

    Document &m_doc;                     // the chart mirrored
    QFont m_captionFont;                 // block captions
    QFontMetrics m_captionMetrics;       // of m_captionFont
    QFont m_labelFont;                   // line caption labels
    LineLabelLayout m_labelLayout;       // text placement in m_labelFont
    std::vector<BlockItem *> m_blocks;   // by element index (slot 0 unused)
    std::vector<LineItems> m_lines;      // by line element index (slot 0 unused)
    SelectorItem *m_selector;            // the selection frame
    ErrorMarkerItem *m_errorMarker = nullptr; // the run's error ring, beside the selection frame
    qreal m_lineZ = 0;                   // last stacking number given to a line item
    qreal m_blockZ = 0;                  // last stacking number given to a block
    mutable QRectF m_content;            // union of the items' areas
    mutable bool m_contentStale = false; // m_content must be recomputed
    std::vector<BlockItem *> m_spareBlocks; // hidden items of removed blocks, to show new ones
    std::vector<std::array<LinePartItem *, LinePartItem::kPartCount>> m_spareLines; // likewise, sets of line items
    int m_liveBlocks = 0;                // block items mirroring a block
    int m_liveLines = 0;                 // lines mirrored
    bool m_redrawPerFrame = false;       // swapped-in charts wait for the end of the frame
    bool m_drawingHeld = false;          // swapped-in charts wait for the end of the hold
    bool m_blockPictures = true;         // block items may keep pictures (see setViewScale)
    bool m_rebuildPending = false;       // the items were dropped; the chart is drawn at m_frameTimer
    QTimer m_frameTimer;                 // the end of the frame
    int m_frameMs = kFrameMs;            // the frame's length
    QSet<QString> m_breakpointTags;      // blocks marked with a breakpoint
    bool m_breakpointsShown = true;      // the marks are drawn
    // Repaints the items of the blocks whose tags are in either set.
    void updateMarked(const QSet<QString> &a, const QSet<QString> &b);
};

} // namespace brenvo
