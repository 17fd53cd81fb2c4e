// The undo history of a document: the applied commands in order, the position between done and
// undone ones, and the position that matches the file on disk (the clean position).
//
// Written here rather than taken from Qt: QUndoStack lives in QtGui, and the core links QtCore
// only so that the headless runner and the tests can edit and undo charts without a display.
// What a chart editor needs is small anyway: push, undo, redo, merge of one gesture, a clean
// position, and no length limit a student would meet (steps are a few hundred bytes each).
#pragma once

#include "commands/chartcommand.h"

#include <QObject>
#include <memory>
#include <vector>

namespace brenvo {

// The selected block and the one selected before it (canvas element indices, -1 = none), as
// they were around a step, so undo and redo can put them back.
struct EditSelection {
    int selected = -1;  // iSelected
    int previous = -1;  // iPrevSelected
};

class CommandHistory : public QObject
{
    Q_OBJECT
public:
    // One step: a command already applied and the selection before and after it.
    struct Step {
        std::unique_ptr<ChartCommand> command;
        EditSelection before;
        EditSelection after;
    };

    explicit CommandHistory(QObject *parent = nullptr);
    ~CommandHistory() override;

    // Records an applied step after the current position, dropping the undone steps beyond it.
    // A step that continues the gesture of the last one (ChartCommand::mergeWith) joins it.
    void push(Step step);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < int(m_steps.size()); }
    // Undoes the step before the current position; returns it (for its selection), or nullptr.
    const Step *undo(Chart &chart);
    // Redoes the step after the current position; returns it, or nullptr.
    const Step *redo(Chart &chart);
    // The description of the step undo or redo would act on, empty when none.
    QString undoText() const;
    QString redoText() const;

    // Number of steps kept and the current position (steps before it are done).
    int count() const { return int(m_steps.size()); }
    int index() const { return m_index; }

    // Forgets every step (the chart was replaced); the empty history is clean.
    void clear();
    // The current position matches the file on disk.
    void setClean();
    // No position matches the file any more (a change outside the history was made).
    void setCleanUnreachable();
    bool isClean() const { return m_index == m_clean; }

signals:
    // The position, the steps or the clean position changed.
    void changed();

private:
    std::vector<Step> m_steps;  // applied steps, oldest first
    int m_index = 0;            // steps [0, m_index) are done
    int m_clean = 0;            // position that matches the file; -1 when none does
};

} // namespace brenvo
