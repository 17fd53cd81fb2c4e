// Where a set of blocks stands, as the commands that move blocks keep it for undo and redo.
#pragma once

#include <QStringList>
#include <vector>

namespace brenvo {

class Chart;

class BlockPositions
{
public:
    // The top-left corner of one block's element.
    struct Position {
        float left;
        float top;
    };

    // Puts block tags[i] at positions[i] (blocks gone since are skipped) and routes the lines
    // of every one of them again.
    static void put(Chart &chart, const QStringList &tags, const std::vector<Position> &positions);
};

} // namespace brenvo
