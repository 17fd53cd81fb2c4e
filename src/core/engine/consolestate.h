// What the console screen shows, as far as a step taken back must put it back: the lines on
// the screen (its line buffer), the slot being written and the print position.
#pragma once

#include <QString>
#include <vector>

namespace brenvo {

struct ConsoleState {
    std::vector<QString> lines; // the line buffer, top first
    int lineCount = 0;          // slot of the line being written
    int x = 0;                  // print position, pixels
    int y = 0;

    // Bytes this state holds beyond what the console itself shares with it: the slot handles
    // and the text of the line being written (the one the next print copies).
    size_t approximateBytes() const
    {
        size_t bytes = sizeof(ConsoleState) + lines.size() * sizeof(QString);
        if (lineCount >= 0 && size_t(lineCount) < lines.size())
            bytes += size_t(lines[size_t(lineCount)].size()) * sizeof(QChar);
        if (!lines.empty())
            bytes += size_t(lines.front().size()) * sizeof(QChar); // the line a scroll drops
        return bytes;
    }
};

} // namespace brenvo
