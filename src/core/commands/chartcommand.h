// The base of every edit of a chart: one object per user command that can apply itself, undo
// and redo exactly. Commands keep tags and positions, never pointers to blocks or lines, and
// look them up again each time, so a command can never touch a block that has gone.
#pragma once

#include <QString>

namespace brenvo {

class Chart;

class ChartCommand
{
public:
    virtual ~ChartCommand();

    // What the command does, in the user's words ("Σύνδεση αντικειμένων").
    virtual QString text() const = 0;

    // Performs the edit for the first time. Returns false when the edit is refused or would
    // change nothing; the chart is then unchanged and a refusal the user must read has been
    // reported through the chart (Chart::report). Only applied commands enter the history.
    virtual bool apply(Chart &chart) = 0;
    // Puts the chart back exactly as apply found it.
    virtual void undo(Chart &chart) = 0;
    // Does again exactly what apply did.
    virtual void redo(Chart &chart) = 0;

    // Takes `next`, applied right after this command, into this one when both belong to one
    // gesture (the moves of one drag); true when merged, and `next` is then dropped.
    virtual bool mergeWith(const ChartCommand &next);

    // A block the edit makes the selected one (a placed block), empty for none.
    virtual QString selectsTag() const;

    // Called when the step this command belongs to is closed, for commands that must record
    // what was done to their block meanwhile outside the command layer.
    virtual void settle(Chart &chart);
};

} // namespace brenvo
