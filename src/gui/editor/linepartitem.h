// One of the three canvas items of a connector line (the line, the arrow head with its two barbs
// and end dot, the caption label). Each reads the line's routed geometry when it paints.
#pragma once

#include "editor/chartitem.h"
#include "editor/itemsink.h"

namespace brenvo {

class cLine;
struct LineGeometry;

enum class LinePart {
    Line,  // ln: black, 2 pixels wide
    Head,  // arrUp and arrDown, dark red, 2 pixels wide, then aDot, a magenta disc with a green
           // outline at the tip, drawn in that order: the three always stack together, so one
           // item draws them (a pasted or loaded line makes fewer items)
    Label  // lblLineCap: the caption, yellow on dark grey
};

class LinePartItem : public ChartItem
{
public:
    enum { Type = UserType + 2 };
    static constexpr int kPartCount = 3;

    LinePartItem(cLine *line, LinePart part);

    int type() const override { return Type; }
    cLine *line() const { return m_line; }
    LinePart part() const { return m_part; }

    // Follows the line's current geometry and caption; draws again only what changed (a label
    // that only moves reuses its drawn picture).
    void sync();
    // The line is about to go away; the item stops reading it.
    void detach();
    // A detached item shows the same part of `line` from now on (the canvas reuses the items of
    // removed lines).
    void attach(cLine *line);

    QRectF boundingRect() const override { return m_bounds; }
    void draw(ItemSink &sink) const override;

    // Where the caption label of a line with geometry g is shown, in canvas pixels.
    static QRectF labelRect(const LineGeometry &g);

protected:
    bool mayClip() const override { return false; }

private:
    QRectF computeBounds() const;

    cLine *m_line;    // the line shown (owned by the collection), nullptr once detached
    LinePart m_part;  // which of the three items this is
    QRectF m_bounds;  // area painted (the label's in its own coordinates), kept for the scene's index
    quint64 m_drawnRevision = ~quint64(0); // arrow or label revision last drawn
};

} // namespace brenvo
