// Painter sink.
#include "editor/paintersink.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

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

void PainterSink::ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill)
{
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
    m_painter.setPen(penOf(stroke));
    m_painter.drawLine(line);
}

void PainterSink::keptLine(const QLineF &line, const Stroke &stroke, LineOutline &kept)
{
    // A point has no direction to build an outline along; the pen knows how to draw it. Only
    // pixels are filled from the outline: a PDF or a printer keeps the real stroke. A pen at
    // most one device pixel wide is drawn by the rasteriser's own thin-line code, which is fast
    // and sets other pixels than the outline would.
    const QPaintEngine *engine = m_painter.paintEngine();
    const QTransform &m = m_painter.deviceTransform();
    const qreal scale = std::sqrt(std::max(m.m11() * m.m11() + m.m21() * m.m21(), m.m12() * m.m12() + m.m22() * m.m22()));
    if (!stroke.colour.isValid() || line.p1() == line.p2() || !engine || engine->type() != QPaintEngine::Raster
        || stroke.width * scale <= 1) {
        this->line(line, stroke);
        return;
    }
    if (kept.line != line || kept.width != stroke.width || kept.roundCap != stroke.roundCap || kept.area.isEmpty()) {
        QPainterPath path(line.p1());
        path.lineTo(line.p2());
        kept.area = QPainterPathStroker(penOf(stroke)).createStroke(path);
        kept.line = line;
        kept.width = stroke.width;
        kept.roundCap = stroke.roundCap;
    }
    m_painter.fillPath(kept.area, stroke.colour);
}

void PainterSink::text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour)
{
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(origin, text);
}

} // namespace brenvo
