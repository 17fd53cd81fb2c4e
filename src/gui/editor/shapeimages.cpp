// Shape pictures.
#include "editor/shapeimages.h"

#include "model/blockkindtable.h"
#include "model/blockoutline.h"
#include "services/fonts.h"

#include <QGuiApplication>
#include <QPainter>

namespace brenvo {

// Renders block outlines into transparent pixmaps. picture asks BlockOutline for the geometry,
// draws it in black on white and centres the caption over it; placementCursor calls picture
// without a caption and puts the result in the corner of a larger square pixmap. Both size the
// pixmap in device pixels and then set the ratio, so painting continues in logical units.
QPixmap ShapeImages::picture(int shape, int width, int height, const QString &caption, qreal ratio)
{
    if (ratio <= 0)
        ratio = 1;
    // Drawn at the ratio's pixels, in the same logical coordinates: sharp on any screen.
    QPixmap pix(qRound(width * ratio), qRound(height * ratio));
    // Must be set before the painter opens: a width of 32 at ratio 1.5 has 48 real pixels, yet is
    // still drawn as 32.
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const BlockOutline o = BlockOutline::of(shape, width, height);
    switch (o.kind) {
    case BlockOutline::Kind::Box:
        p.drawRect(QRect(0, 0, o.w, o.h));
        break;
    case BlockOutline::Kind::Ellipse:
        p.drawEllipse(o.centre, o.rx, o.ry);
        break;
    case BlockOutline::Kind::Polygon:
        p.drawPolygon(o.vertices.data(), int(o.vertices.size()));
        break;
    case BlockOutline::Kind::None:
        break;
    }
    if (!caption.isEmpty()) {
        QFont f = Fonts::blockCaption();
        p.setFont(f);
        p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, caption);
    }
    return pix;
}

QCursor ShapeImages::placementCursor(int shape)
{
    // Circles are small blocks: show them small, the others fill the cursor's width.
    const bool circle = shape == ShapeCircle;
    const int w = circle ? 12 : 32;
    const int h = circle ? 12 : 18;
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pix(qRound(32 * ratio), qRound(32 * ratio));
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.drawPixmap(0, 0, picture(shape, w, h, QString(), ratio));
    // Ends painting explicitly, since the pixmap should not be copied into the cursor while a
    // painter is still active on it.
    p.end();
    return QCursor(pix, 0, 0);
}

} // namespace brenvo
