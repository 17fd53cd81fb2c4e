// Trace table worksheet.
#include "editor/traceworksheet.h"

#include "codegen/chartprogram.h"
#include "codegen/flowgraph.h"
#include "engine/variablestore.h"
#include "services/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

namespace brenvo {

// Works out the column titles of a chart's trace table and paints them as an empty grid. columns()
// puts the variables between two fixed titles in front and two at the end, and draw() relies on
// those positions when it shares out the width. Both are static and keep no state, so the titles
// can be computed once and drawn later.
QStringList TraceWorksheet::columns(const Document &doc)
{
    const FlowGraph graph = FlowGraph::build(doc);
    QStringList titles{QStringLiteral("Βήμα"), QStringLiteral("Σύμβολο")};
    QSet<QString> seen;
    for (int n = 0; n < graph.size(); ++n) {
        for (const QString &name : ChartProgram::writtenNames(graph, n)) {
            // Names with the same folded key share one column, titled with the spelling met first.
            const QString key = VariableStore::foldKey(name);
            if (name.isEmpty() || ChartProgram::isReservedName(name) || key == QLatin1String("param") || seen.contains(key))
                continue;
            seen.insert(key);
            titles << name;
        }
    }
    titles << QStringLiteral("Συνθήκη") << QStringLiteral("Έξοδος");
    return titles;
}

int TraceWorksheet::draw(QPainter &painter, const QSizeF &room, const QString &title, const QStringList &columns, int rows)
{
    painter.save();
    QFont font = Fonts::dialogText();
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));
    // Measuring for the painter's device makes the heights below fit its resolution, be it a
    // printer or a screen.
    const QFontMetricsF metrics(font, painter.device());
    const qreal line = metrics.height();
    painter.drawText(QRectF(0, 0, room.width(), line * 1.5), Qt::AlignLeft | Qt::AlignVCenter, title);
    // The symbol, the condition and the output take more room than a step number or a value.
    std::vector<qreal> weights;
    qreal total = 0;
    for (int c = 0; c < columns.size(); ++c) {
        // With one variable the weights are 0.7, 3, 1.2, 2 and 2, together 8.9, so a room 890 wide
        // gives columns of 70, 300, 120, 200 and 200.
        const qreal w = c == 0 ? 0.7 : (c == 1 ? 3.0 : (c >= columns.size() - 2 ? 2.0 : 1.2));
        weights.push_back(w);
        total += w;
    }
    const qreal top = line * 2;
    const qreal rowHeight = line * 1.8;
    // The one taken off is the heading row. With a line of 10 the grid starts at 20 and rows are
    // 18 high, so a room 210 high holds 10 rows, 9 of them below the heading.
    const int fit = int((room.height() - top) / rowHeight) - 1;
    // In a very low room fit goes negative; qMax keeps the upper bound at 0, and only the heading
    // is drawn.
    const int drawn = qBound(0, rows, qMax(0, fit));
    qreal x = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const qreal w = room.width() * weights[size_t(c)] / total;
        const QRectF head(x, top, w, rowHeight);
        painter.fillRect(head, QColor(235, 235, 235));
        painter.drawRect(head);
        // The text is cut to w - 8 to match the 4 units left free on either side.
        painter.drawText(head.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                         metrics.elidedText(columns.at(c), Qt::ElideRight, w - 8));
        for (int r = 0; r < drawn; ++r) {
            const QRectF cell(x, top + rowHeight * (r + 1), w, rowHeight);
            painter.drawRect(cell);
            if (c == 0)
                painter.drawText(cell, Qt::AlignCenter, QString::number(r + 1));
        }
        x += w;
    }
    painter.restore();
    return drawn;
}

} // namespace brenvo
