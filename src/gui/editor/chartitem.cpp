// Chart item.
#include "editor/chartitem.h"

#include "editor/paintersink.h"

#include <QPainter>

namespace brenvo {

void ChartItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    // Outlines, lines and labels sit on exact pixels: no smoothing.
    painter->setRenderHint(QPainter::Antialiasing, false);
    PainterSink sink(*painter);
    draw(sink);
    painter->restore();
}

} // namespace brenvo
