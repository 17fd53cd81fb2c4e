// The persistent drawings behind the console and the picture objects: images kept at the
// screen's device pixel ratio, so that text and lines drawn into them stay sharp on a
// high-resolution screen instead of being enlarged from ordinary pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace brenvo {

class BackingImage
{
public:
    // `image` grown to cover `size` (logical pixels, at least) at device pixel ratio `ratio`,
    // new parts filled with `fill` and the old drawing kept at its place; `image` itself when it
    // already covers size at that ratio.
    static QImage grown(const QImage &image, const QSize &size, qreal ratio, const QColor &fill);
    // The logical size of image (its pixels divided by its device pixel ratio).
    static QSize logicalSize(const QImage &image);
    // Draws the part `rect` (logical pixels) of image at the same place of painter's device.
    static void paint(QPainter &painter, const QImage &image, const QRect &rect);
};

} // namespace brenvo
