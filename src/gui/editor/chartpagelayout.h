// How a chart goes onto paper: on one page, shrunk as far as needed (never enlarged) and turned
// to the chart's shape, or, when that would shrink it below half its size, at its own size
// across several pages that overlap a little, in the orientation that needs fewer of them.
// Sizes are in canvas pixels, which is what a page holds at 100%.
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace brenvo {

class ChartPageLayout
{
public:
    // Below this scale a chart is split across pages instead.
    static constexpr qreal kMinScale = 0.5;
    // Neighbouring pages of a split chart both show this strip of it (canvas pixels).
    static constexpr qreal kOverlap = 24;

    // The plan for a chart area on pages whose drawable room is `portrait` in portrait
    // orientation and `landscape` in landscape orientation.
    static ChartPageLayout plan(const QRectF &area, const QSizeF &portrait, const QSizeF &landscape);

    QPageLayout::Orientation orientation() const { return m_orientation; }
    // Canvas pixels to page units: 1 when split, at most 1 on one page.
    qreal scale() const { return m_scale; }
    // The part of the chart each page shows, in order: rows top to bottom, each left to right.
    const std::vector<QRectF> &pages() const { return m_pages; }

private:
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait; // of every page
    qreal m_scale = 1;                                              // see scale()
    std::vector<QRectF> m_pages;                                    // see pages()
};

} // namespace brenvo
