// Where a failed run first left the run of the pack's solution on the same input: the first
// output line that differs and the first step where a variable both charts have took another
// value, with the student's block.
#pragma once

#include <QString>
#include <QtGlobal>

namespace brenvo {

struct Divergence {
    // How the variable's values parted.
    enum class Kind {
        None,     // no shared variable parted
        Value,    // it took another value than the solution's at the same point
        Extra,    // it took a value where the solution gave it no more
        Missing   // the run ended before it took a value the solution gave it
    };
    bool known = false;    // the solution ran on the test: the fields below are filled in
    int outputLine = 0;    // 1-based first output line that differs from the solution's (0: none)
    Kind kind = Kind::None;
    QString variable;      // the variable as the student's chart names it
    QString tag;           // the student's block that set it (for Missing: last set it; may be empty)
    QString symbol;        // that block's caption, on one line
    QString chart;         // the name of the chart the block is in
    bool calledChart = false; // that chart is one the main chart called
    QString value;         // the value it took (for Missing: the last one it had)
    QString solutionValue; // the solution's value at that point (empty for Extra)
    qint64 step = 0;       // the trace row of the student's run (0 for Missing)

    // The Greek sentence a report shows; empty when no variable parted.
    QString text() const;
};

} // namespace brenvo
