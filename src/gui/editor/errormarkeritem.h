// The red ring around the block at which a run failed. It lies just outside the selection frame,
// which keeps its own colour, so the failed block shows both. It is drawn like every other chart
// item (draw into an ItemSink) but belongs to the run, not to the chart: image exports hide it
// as they hide the selection frame.
#pragma once

#include "editor/chartitem.h"

namespace brenvo {

class ErrorMarkerItem : public ChartItem
{
public:
    enum { Type = UserType + 4 };
    // Width of the ring, and the room between the block and the ring (the selection frame's).
    static constexpr int kRingWidth = 2;
    static constexpr int kGap = 3;

    ErrorMarkerItem();

    int type() const override { return Type; }
    // Rings the block element shown at `element` (canvas pixels) and shows the ring.
    void ring(const QRectF &element);
    // The ring's outer edge in canvas pixels.
    QRectF frame() const { return m_frame; }
    // The ring's colour.
    static QColor colour();

    QRectF boundingRect() const override { return m_frame; }
    void draw(ItemSink &sink) const override;

private:
    QRectF m_frame; // outer edge of the ring, whole pixels
};

} // namespace brenvo
