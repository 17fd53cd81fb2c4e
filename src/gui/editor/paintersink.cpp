// Painter sink.
#include "editor/paintersink.h"

#include <QPaintEngine>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace brenvo {

namespace {

QPen penOf(const Stroke &stroke)
{
    if (!stroke.colour.isValid())
        return QPen(Qt::NoPen);
    return QPen(stroke.colour, stroke.width, Qt::SolidLine, stroke.roundCap ? Qt::RoundCap : Qt::SquareCap,
                Qt::MiterJoin);
}

// How far a flattened curve may stray inside the true one, in device pixels: well under the
// half pixel that decides whether an unsmoothed pixel is set.
constexpr qreal kFlatness = 0.1;

// Segments enough to follow an arc of `radius` device pixels over `angle` radians within
// kFlatness, at least `least`.
int segmentsFor(qreal radius, qreal angle, int least)
{
    if (!(radius > kFlatness)) // also when it is not a number
        return least;
    const qreal step = 2 * std::acos(1 - kFlatness / radius);
    // Clamped before it becomes an int: a huge element at a high zoom needs more than an int holds.
    return int(std::clamp(std::ceil(angle / step), qreal(least), qreal(512)));
}

} // namespace

PainterSink::PainterSink(QPainter &painter)
    : m_painter(painter)
{
}

void PainterSink::use(const Stroke &stroke, const QColor &fill)
{
    m_painter.setPen(penOf(stroke));
    if (fill.isValid())
        m_painter.setBrush(fill);
    else
        m_painter.setBrush(Qt::NoBrush);
}

void PainterSink::clip(const QRect &rect)
{
    m_painter.setClipRect(rect, Qt::IntersectClip);
}

void PainterSink::fillRect(const QRect &rect, const QColor &colour)
{
    m_painter.fillRect(rect, colour);
}

void PainterSink::rect(const QRect &rect, const Stroke &stroke, const QColor &fill)
{
    use(stroke, fill);
    m_painter.drawRect(rect);
}

qreal PainterSink::deviceScale() const
{
    const QTransform &m = m_painter.deviceTransform();
    return std::sqrt(std::max(m.m11() * m.m11() + m.m21() * m.m21(), m.m12() * m.m12() + m.m22() * m.m22()));
}

qreal PainterSink::wideFillScale(const Stroke &stroke) const
{
    // Only pixels are drawn as filled areas: a PDF or a printer keeps the real stroke. A pen at
    // most one device pixel wide is drawn by the rasteriser's own thin-line code, which is fast.
    const QPaintEngine *engine = m_painter.paintEngine();
    if (!stroke.colour.isValid() || stroke.colour.alpha() != 255 || !engine || engine->type() != QPaintEngine::Raster)
        return 0;
    const qreal scale = deviceScale();
    return stroke.width * scale > 1 ? scale : 0;
}

void PainterSink::fillEllipse(const QRectF &rect, const QColor &colour, qreal scale)
{
    // Flattened here into one polygon: the painter's own ellipse goes through curves, which
    // costs several times more when unsmoothed pixels are all that is wanted.
    const qreal rx = rect.width() / 2;
    const qreal ry = rect.height() / 2;
    if (rx <= 0 || ry <= 0)
        return;
    const QPointF centre = rect.center();
    const int n = segmentsFor(std::max(rx, ry) * scale, 2 * M_PI, 8);
    QVarLengthArray<QPointF, 128> points(n);
    for (int i = 0; i < n; ++i) {
        const qreal a = 2 * M_PI * i / n;
        points[i] = QPointF(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
    }
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    m_painter.drawPolygon(points.constData(), n);
}

void PainterSink::ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill)
{
    const qreal half = stroke.width / 2.0;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    const bool hollow = inner.width() > 0 && inner.height() > 0;
    // Filled areas need an opaque fill to cover the ring's inside (or no inside at all).
    const qreal scale = wideFillScale(stroke);
    if (scale > 0 && (fill.isValid() ? fill.alpha() == 255 : !hollow)) {
        // The pen's ring is what lies between the ellipse grown and shrunk by half its width;
        // the fill shows inside it, as the pen would leave it.
        fillEllipse(rect.adjusted(-half, -half, half, half), stroke.colour, scale);
        if (hollow)
            fillEllipse(inner, fill, scale);
        return;
    }
    use(stroke, fill);
    m_painter.drawEllipse(rect);
}

void PainterSink::polygon(const std::vector<QPoint> &vertices, const Stroke &stroke, const QColor &fill)
{
    // Filled first, then outlined edge by edge with every corner pixel set, as the rasteriser
    // would otherwise leave out some corners of a closed outline.
    const QPoint *v = vertices.data();
    const int n = int(vertices.size());
    use(Stroke::none(), fill);
    m_painter.drawPolygon(v, n);
    if (!stroke.colour.isValid())
        return;
    m_painter.setPen(penOf(stroke));
    for (int i = 0; i < n; ++i)
        m_painter.drawLine(v[i], v[(i + 1) % n]);
    m_painter.drawPoints(v, n);
}

void PainterSink::line(const QLineF &line, const Stroke &stroke)
{
    // A point has no direction to build an area along; the pen knows how to draw it.
    const qreal length = line.length();
    const qreal scale = stroke.roundCap && length > 0 ? wideFillScale(stroke) : 0;
    if (scale <= 0) {
        m_painter.setPen(penOf(stroke));
        m_painter.drawLine(line);
        return;
    }
    // The area a round-capped pen covers, as one polygon: the band along the line closed by a
    // half circle at each end. Stroking the line would build the same area through curves on
    // every paint.
    const qreal half = stroke.width / 2.0;
    const QPointF along = (line.p2() - line.p1()) * (half / length);
    const QPointF across(-along.y(), along.x());
    const int n = segmentsFor(half * scale, M_PI, 2);
    QVarLengthArray<QPointF, 130> points(2 * (n + 1));
    for (int i = 0; i <= n; ++i) {
        const qreal a = M_PI * i / n;
        const QPointF turn = across * std::cos(a) + along * std::sin(a);
        points[i] = line.p2() + turn;
        points[n + 1 + i] = line.p1() - turn;
    }
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(stroke.colour);
    m_painter.drawPolygon(points.constData(), points.size());
}

void PainterSink::text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour)
{
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(origin, text);
}

} // namespace brenvo
