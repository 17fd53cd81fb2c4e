// Automatic layout of a chart: Graphviz's `dot` gives the blocks ranks from top to bottom and
// their order in each rank; the result is mapped onto the canvas with every block keeping its
// size, centres snapped to the grid of the arrow keys' moves.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class Chart;

class ChartLayout
{
public:
    // Where one block goes.
    struct Placement {
        QString tag; // the block
        float left;  // its new element left
        float top;   // its new element top
    };

    // The grid block centres are snapped to, in canvas pixels.
    static constexpr int kGrid = 10;
    // The most blocks laid out at once: dot's time grows faster than the chart (some seconds
    // at this size), and the editor waits for it.
    static constexpr int kMaxBlocks = 5000;

    // Lays out the blocks `tags` (every block with an element when empty) by the lines among
    // them: the main flow in one column, a decision's "Όχι" branch left of its "Ναι" branch, back
    // lines of loops to one side. The result keeps the top-left corner of the blocks' present
    // bounding box. Returns false with a Greek reason in *error when Graphviz fails or there
    // are more than kMaxBlocks blocks.
    static bool compute(const Chart &chart, const QStringList &tags, std::vector<Placement> *out,
                        QString *error = nullptr);
};

} // namespace brenvo
