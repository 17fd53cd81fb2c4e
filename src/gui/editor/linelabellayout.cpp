// Line label layout.
#include "editor/linelabellayout.h"

#include <cmath>

namespace brenvo {

namespace {
constexpr qreal kPad = 1; // background around the ink, for smoothed glyph edges
} // namespace

LineLabelLayout::LineLabelLayout(const QFont &font)
    : m_metrics(font)
{
}

QRectF LineLabelLayout::ink(const QString &text) const
{
    // The line's own height and advance, widened by whatever the glyphs reach beyond them.
    const QRectF line(0, -m_metrics.ascent(), m_metrics.horizontalAdvance(text), m_metrics.height());
    return line.united(m_metrics.tightBoundingRect(text));
}

QSizeF LineLabelLayout::size(const QString &text) const
{
    const QRectF r = ink(text);
    const qreal height = std::ceil(r.height()) + 2 * kPad;
    if (text.isEmpty())
        return QSizeF(0, height);
    return QSizeF(std::ceil(r.width()) + 2 * kPad, height);
}

QPointF LineLabelLayout::origin(const QString &text) const
{
    const QRectF r = ink(text);
    return QPointF(kPad - r.left(), kPad - r.top());
}

} // namespace brenvo
