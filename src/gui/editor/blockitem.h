// The canvas item that shows one block: an opaque element at the block's position and size,
// painted from the block's own fields each time (outline, colours, captions).
#pragma once

#include "editor/chartitem.h"

#include <QString>

class QFontMetrics;

namespace brenvo {

class cBlock;
class ChartScene;

class BlockItem : public ChartItem
{
public:
    enum { Type = UserType + 1 };

    explicit BlockItem(cBlock *block);

    int type() const override { return Type; }
    cBlock *block() const { return m_block; }
    // The block's canvas element index.
    int elementIndex() const;

    // Follows the block's current position, size and visibility; draws it again only when its
    // appearance changed (a move reuses the drawn picture, except for unknown shape codes, which
    // are drawn, and reported, on every repaint).
    void sync();
    // Whether a block with text keeps a picture of itself at the view's scale (the default); at
    // small scales, where a zoom change shows thousands of blocks at once, they are drawn
    // directly instead: making a picture of each costs more than drawing it.
    void setPictureAllowed(bool allowed);
    // The block is about to go away; the item stops reading it.
    void detach();
    // A detached item shows `block` from now on (the canvas reuses the items of removed blocks).
    void attach(cBlock *block);

    QRectF boundingRect() const override { return m_bounds; }
    // The outline in the block's colours on the canvas colour, then its captions, all cut at
    // the element's edges.
    void draw(ItemSink &sink) const override;

    // Diameter of the red dot of a breakpoint, in pixels.
    static constexpr int kBreakpointDot = 9;

    // Whole-pixel position at which an element placed at canvas position v is shown.
    static qreal displayCoordinate(float v);

private:
    // Keeps a picture of the block when that pays (see setPictureAllowed), else none.
    void applyCacheMode();
    // Width of `text` in the caption font; the last measure of each of the two captions is
    // kept, as every new picture of the block (each zoom level) would measure it again.
    int captionWidth(const QFontMetrics &fm, const QString &text, int which) const;

    cBlock *m_block;  // the block shown (owned by the collection), nullptr once detached
    QRectF m_bounds;  // element rectangle in item coordinates, kept for the scene's index
    quint64 m_drawnRevision = ~quint64(0); // the block's appearance revision last drawn
    bool m_pictureAllowed = true;     // see setPictureAllowed
    mutable QString m_measured[2]; // the upper caption and the caption last measured
    mutable int m_measuredWidth[2] = {0, 0}; // their widths in the caption font
};

} // namespace brenvo
