// Chart page layout.
#include "editor/chartpagelayout.h"

#include <algorithm>
#include <cmath>

namespace brenvo {

namespace {

// Pieces of `length` needed to cover `total` with pieces overlapping by kOverlap.
int piecesFor(qreal total, qreal length)
{
    // The first piece covers its full length, each further one only this much new ground.
    const qreal step = length - ChartPageLayout::kOverlap;
    if (total <= length || step <= 0)
        return 1;
    // With a total of 2000 and a length of 720 the step is 696: 1280 / 696 is about 1.84, rounded
    // up to 2, so 3 pieces. The tiny subtraction keeps a rounding error on an exact fit, such as
    // 1416, from adding a page.
    return 1 + int(std::ceil((total - length) / step - 1e-9));
}

} // namespace

ChartPageLayout ChartPageLayout::plan(const QRectF &area, const QSizeF &portrait, const QSizeF &landscape)
{
    ChartPageLayout layout;
    const bool wide = area.width() > area.height();
    const QSizeF room = wide ? landscape : portrait;
    layout.m_orientation = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Without a usable size the divisions below would have no meaning; the area goes on one page
    // at scale 1.
    if (area.isEmpty() || room.isEmpty()) {
        layout.m_pages.push_back(area);
        return layout;
    }
    // The 1 prevents enlarging. An area of 1400 × 900 on a page of 1000 × 700 gives min(1, 0.714,
    // 0.778), so 0.714 and a single page.
    const qreal fit = std::min({qreal(1), room.width() / area.width(), room.height() / area.height()});
    if (fit >= kMinScale) {
        layout.m_scale = fit;
        layout.m_pages.push_back(area);
        return layout;
    }
    // At 100%, across pages: the orientation with fewer pages, the chart's own shape on a tie.
    auto count = [&area](const QSizeF &page) {
        return piecesFor(area.width(), page.width()) * piecesFor(area.height(), page.height());
    };
    const int portraitPages = count(portrait);
    const int landscapePages = count(landscape);
    // On a tie the orientation set from the chart's shape stays.
    if (portraitPages != landscapePages)
        layout.m_orientation = portraitPages < landscapePages ? QPageLayout::Portrait : QPageLayout::Landscape;
    const QSizeF page = layout.m_orientation == QPageLayout::Portrait ? portrait : landscape;
    const int columns = piecesFor(area.width(), page.width());
    const int rows = piecesFor(area.height(), page.height());
    const qreal stepX = page.width() - kOverlap;
    const qreal stepY = page.height() - kOverlap;
    layout.m_scale = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QPointF topLeft(area.left() + c * stepX, area.top() + r * stepY);
            // Pages in the last column and row end at the chart's edge instead of showing area
            // beyond it.
            const QPointF bottomRight(std::min(area.right(), topLeft.x() + page.width()),
                                      std::min(area.bottom(), topLeft.y() + page.height()));
            layout.m_pages.push_back(QRectF(topLeft, bottomRight));
        }
    return layout;
}

} // namespace brenvo
