// Carries out an item's drawing operations with a QPainter (the canvas and the PNG export).
#pragma once

#include "editor/itemsink.h"

class QPainter;

namespace brenvo {

class PainterSink : public ItemSink
{
public:
    // Draws into painter, whose state the caller saves and restores around the item.
    explicit PainterSink(QPainter &painter);

    void clip(const QRect &rect) override;
    void fillRect(const QRect &rect, const QColor &colour) override;
    void rect(const QRect &rect, const Stroke &stroke, const QColor &fill) override;
    void ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill) override;
    void polygon(const std::vector<QPoint> &vertices, const Stroke &stroke, const QColor &fill) override;
    void line(const QLineF &line, const Stroke &stroke) override;
    void text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour) override;

private:
    // Sets the painter's pen and brush for a shape.
    void use(const Stroke &stroke, const QColor &fill);
    // How many device pixels one pixel of the item spans.
    qreal deviceScale() const;
    // When stroke is drawn as the filled area it covers rather than by the pen: the device
    // scale (as deviceScale() gives it); otherwise 0.
    qreal wideFillScale(const Stroke &stroke) const;
    // Fills the ellipse inscribed in rect with colour, no outline, flattened for device scale.
    void fillEllipse(const QRectF &rect, const QColor &colour, qreal scale);

    QPainter &m_painter; // the device being drawn on
};

} // namespace brenvo
