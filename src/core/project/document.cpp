// Document state and its edit history.
#include "project/document.h"

#include "commands/commandgroup.h"
#include "project/chartcache.h"

namespace brenvo {

// Runs edits on one chart while keeping its undo history, selection and dirty flag in step. A
// command enters through apply, changes the chart and then joins either the open group or the
// history, with the selection from before and after stored beside each history step. Undo and redo
// let the history replay a step on the chart and then put back the stored selection. While a run
// holds the document, edits, undo, redo and changes to the dirty flag are turned away, and
// clearing the chart leaves the history alone.
Document::Document(QObject *parent)
    : QObject(parent)
    , theBlockCollection(m_chart.theBlockCollection)
    , theLineCollection(m_chart.theLineCollection)
{
    connect(&m_chart, &Chart::linkError, this, &Document::showMessage);
    connect(&m_chart, &Chart::aboutToClear, this, &Document::chartAboutToClear);
    // A deleted block cannot stay selected.
    connect(&theBlockCollection, &Block_Collection::elementDeleted, this, [this] { setSelected(-1); });
    // Whoever empties the collections replaces the chart: no step may reach into the old one.
    connect(&theBlockCollection, &Block_Collection::cleared, this, &Document::chartAboutToClear);
    connect(&theLineCollection, &Line_Collection::cleared, this, &Document::chartAboutToClear);
    connect(&m_history, &CommandHistory::changed, this, [this] {
        updateModified();
        emit historyChanged();
    });
    m_chartCache = std::make_unique<ChartCache>(*this);
}

Document::~Document() = default;

bool Document::apply(std::unique_ptr<ChartCommand> command)
{
    if (!command || m_heldByRun)
        return false;
    // Taken before the command runs, because a block deleted by it sets the selection to -1
    // through elementDeleted.
    const EditSelection before = selection();
    m_chartCache->chartEdited();
    if (!command->apply(m_chart))
        return false;
    const QString selects = command->selectsTag();
    if (!selects.isEmpty()) {
        const int index = theBlockCollection.getIndexFromTag(selects);
        if (index != -1) {
            // The old selection must move first: with 4 selected and a new block on element 7,
            // this gives previous 4 and selected 7; the other order would give 7 for both.
            setPrevSelected(m_selected);
            setSelected(index);
        }
    }
    if (m_group) {
        m_group->add(std::move(command));
        // A grouped command does not reach the history yet, so its changed signal cannot refresh
        // the dirty flag.
        updateModified();
        return true;
    }
    m_history.push(CommandHistory::Step{std::move(command), before, selection()});
    return true;
}

void Document::beginGroup()
{
    // Groups do not nest: one still open is closed here and becomes a step of its own.
    if (m_group)
        endGroup();
    m_group = std::make_unique<CommandGroup>();
    m_groupBefore = selection();
}

void Document::endGroup()
{
    if (!m_group)
        return;
    // m_group is emptied before the push, so slots run by the history's signal already see no open
    // group.
    std::unique_ptr<CommandGroup> group = std::move(m_group);
    if (group->isEmpty()) {
        updateModified();
        return;
    }
    group->settle(m_chart);
    m_history.push(CommandHistory::Step{std::move(group), m_groupBefore, selection()});
}

void Document::cancelGroup()
{
    if (!m_group)
        return;
    std::unique_ptr<CommandGroup> group = std::move(m_group);
    m_chartCache->chartEdited();
    group->undo(m_chart);
    // Restored after the undo, since a block deleted on the way back would reset the selection to
    // -1.
    restoreSelection(m_groupBefore);
    updateModified();
}

void Document::undo()
{
    if (m_group || m_heldByRun)
        return; // a step is being gathered (a dialog of a placement is open), or a run shows its chart
    m_chartCache->chartEdited();
    if (const CommandHistory::Step *step = m_history.undo(m_chart))
        restoreSelection(step->before);
}

void Document::redo()
{
    if (m_group || m_heldByRun)
        return;
    m_chartCache->chartEdited();
    if (const CommandHistory::Step *step = m_history.redo(m_chart))
        restoreSelection(step->after);
}

void Document::restoreSelection(const EditSelection &s)
{
    setSelected(s.selected);
    setPrevSelected(s.previous);
}

void Document::chartAboutToClear()
{
    // A run replacing the charts it shows: the editor's chart and its history come back.
    if (m_heldByRun)
        return;
    // The steps name blocks of the chart that goes; an open group is dropped with them.
    m_group.reset();
    if (m_history.count() > 0)
        m_history.clear();
}

void Document::updateModified()
{
    // Commands waiting in an open group count as changes even while the history is still at its
    // clean position.
    const bool modified = !m_history.isClean() || (m_group && !m_group->isEmpty());
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void Document::setModified(bool on)
{
    // The loads of a run say nothing about the editor's chart.
    if (m_heldByRun)
        return;
    if (on)
        m_history.setCleanUnreachable();
    else
        m_history.setClean();
    updateModified();
}

void Document::holdForRun()
{
    if (m_heldByRun)
        return;
    m_editorState = EditorState{m_currentFile, m_baseFolder, m_caption, selection()};
    m_chartCache->beginRun();
    m_heldByRun = true;
}

void Document::releaseFromRun()
{
    if (!m_heldByRun)
        return;
    // The hold is still on here, so collections cleared while the run ends do not wipe the
    // editor's history.
    m_chartCache->endRun();
    m_heldByRun = false;
    const EditorState state = std::exchange(m_editorState, EditorState());
    setCurrentFile(state.currentFile);
    m_baseFolder = state.baseFolder;
    setWindowCaption(state.caption);
    // Comes last because the indices refer to elements of the editor's chart.
    restoreSelection(state.selection);
}

void Document::setSelected(int index)
{
    if (m_selected == index)
        return;
    m_selected = index;
    if (m_selectionHeld) {
        // Set even if the index later returns to its old value: 3, 5, 3 during a hold still gives
        // one signal at the end.
        m_selectionPending = true;
        return;
    }
    emit selectionChanged();
}

void Document::holdSelectionSignal(bool hold)
{
    m_selectionHeld = hold;
    if (!hold && std::exchange(m_selectionPending, false))
        emit selectionChanged();
}

void Document::setPrevSelected(int index)
{
    if (m_prevSelected == index)
        return;
    m_prevSelected = index;
    // Sent at once even during a hold; only setSelected defers its signal.
    emit selectionChanged();
}

QString Document::blockTagAt(int index) const
{
    const cBlock *block = theBlockCollection.blockAtElement(index);
    return block ? block->TagID() : QString();
}

void Document::setWindowCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

void Document::showMessage(const QString &text)
{
    emit messageRaised(text);
}

} // namespace brenvo
