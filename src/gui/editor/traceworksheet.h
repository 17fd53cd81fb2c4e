// The paper form of a trace table exercise: the columns of the chart's table (step, symbol, the
// variables in the order the chart first sets them, condition, output) drawn as an empty grid
// of a chosen number of rows, for a student to fill in by hand.
#pragma once

#include <QSizeF>
#include <QStringList>

class QPainter;

namespace brenvo {

class Document;

class TraceWorksheet
{
public:
    // The column titles for the chart in doc: its variables in the order of the blocks a walk
    // from the start block meets (names the program keeps for itself left out).
    static QStringList columns(const Document &doc);
    // Draws the title and the grid within room (device units, from the painter's origin); rows
    // that do not fit are left out. The rows drawn.
    static int draw(QPainter &painter, const QSizeF &room, const QString &title, const QStringList &columns, int rows);
};

} // namespace brenvo
