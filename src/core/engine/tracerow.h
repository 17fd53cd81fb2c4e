// One row of a trace table: an executed block (junctions have none), the values the step set
// and every value after it, the branch a decision took and what an output block printed.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace brenvo {

struct TraceRow {
    int number = 0;              // Βήμα: 1, 2, ... over the rows of the run
    qint64 engineStep = 0;       // the run's step that made the row (1 = the first step)
    QString tag;                 // TagID of the block
    QString chart;               // the chart's name (file name without extension)
    bool calledChart = false;    // the block belongs to a chart the run called
    QString symbol;              // Σύμβολο: the caption as the canvas shows it, on one line
    std::vector<QString> values; // by column: every value after the step (null: not yet set)
    std::vector<bool> set;       // by column: the step set the variable
    QString condition;           // Συνθήκη: «caption: Ναι» / «caption: Όχι» for a decision
    int branch = 0;              // the decision's branch: 1 "Ναι", -1 "Όχι", 0 not a decision
    QString output;              // Έξοδος: what an output block printed
    QString input;               // the line an input block read (null: none; no column of its own)

    // The Σύμβολο cell: the caption, behind the chart's name in a called chart.
    QString symbolCell() const { return calledChart ? chart + QStringLiteral(": ") + symbol : symbol; }
    // The value cell of a column in the chosen view: in «changes» only where the step set it.
    QString valueCell(size_t column, bool changesOnly) const
    {
        if (column >= values.size() || (changesOnly && !set[column]))
            return QString();
        return values[column];
    }
};

} // namespace brenvo
