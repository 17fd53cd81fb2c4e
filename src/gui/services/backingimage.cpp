// Backing image.
#include "services/backingimage.h"

#include <QPainter>
#include <cmath>

namespace brenvo {

// Enlarges and paints images whose pixel count is their logical size times their device pixel
// ratio.
QSize BackingImage::logicalSize(const QImage &image)
{
    return image.deviceIndependentSize().toSize();
}

QImage BackingImage::grown(const QImage &image, const QSize &size, qreal ratio, const QColor &fill)
{
    if (ratio <= 0)
        ratio = 1;
    // Takes the larger of each dimension, so nothing is cut off: 100x50 asked to cover 80x60
    // becomes 100x60.
    const QSize logical = logicalSize(image).expandedTo(size);
    if (!image.isNull() && logical == logicalSize(image) && image.devicePixelRatio() == ratio)
        return image;
    // Rounding up keeps the last partial pixel: 101 wide at ratio 1.5 needs 151.5, so 152.
    QImage result(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)),
                  QImage::Format_RGB32);
    result.setDevicePixelRatio(ratio);
    result.fill(fill);
    if (!image.isNull()) {
        QPainter p(&result);
        p.drawImage(QPointF(0, 0), image);
    }
    return result;
}

void BackingImage::paint(QPainter &painter, const QImage &image, const QRect &rect)
{
    const qreal ratio = image.devicePixelRatio();
    // The source rectangle counts image pixels: at ratio 2, x 10 reads from 20.
    painter.drawImage(QRectF(rect), image,
                      QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
}

} // namespace brenvo
