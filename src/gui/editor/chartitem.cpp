// Chart item.
#include "editor/chartitem.h"

#include "editor/paintersink.h"

#include <QPainter>

namespace brenvo {

void ChartItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!mayClip()) {
        // Only the pen, brush, font and smoothing change: put back just those.
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        const QFont font = painter->font();
        const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::Antialiasing, false);
        PainterSink sink(*painter);
        draw(sink);
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->setFont(font);
        painter->setRenderHint(QPainter::Antialiasing, smooth);
        return;
    }
    painter->save();
    // Outlines, lines and labels sit on exact pixels: no smoothing.
    painter->setRenderHint(QPainter::Antialiasing, false);
    PainterSink sink(*painter);
    draw(sink);
    painter->restore();
}

} // namespace brenvo
