// A chart drawn small as inline SVG for the teacher's HTML reports, without the editor's canvas:
// each block's outline (BlockOutline), cut at its edges, filled with a colour chosen per block,
// with its caption, and the lines with their arrow heads and labels. Every text comes from a
// submission, so every text is escaped and nothing but shapes and text elements is written.
#pragma once

#include <QHash>
#include <QString>

namespace brenvo {

class ChartSketch
{
public:
    // A chart with more blocks than this is not drawn (an untrusted chart may hold thousands).
    static constexpr int kMaxBlocks = 400;

    // The <svg> element of the chart at path, at most maxWidth pixels wide; the blocks whose tags
    // fill names are filled with that CSS colour (#rrggbb), the others white. Empty when the chart
    // cannot be read, has no blocks or is too big.
    static QString svg(const QString &path, const QHash<QString, QString> &fill, int maxWidth);
};

} // namespace brenvo
