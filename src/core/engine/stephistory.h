// The history that lets a paused run step backwards. Each step of the run is recorded as what it
// changed, with the old values: the block it executed, the variables it wrote or created, the
// stack slots and pointer it moved, the console as it stood before the step printed or read, and
// the whole chart (as its file text, with the file state) before a call, return or event flow
// replaced it. Undoing the last step puts all of that back. The history keeps to a budget of
// bytes and forgets its oldest steps when the budget is full. The engine records into it through
// the variable store's and the value stack's journal hooks; only the editor's run keeps one.
#pragma once

#include "engine/changejournal.h"

#include <QString>
#include <deque>
#include <memory>

namespace brenvo {

class Document;
class EngineHost;
class ValueStack;
class VariableStore;
class cBlock;
struct ConsoleState;

class StepHistory : public ChangeJournal
{
public:
    // 64 MB, whatever the run's length.
    static constexpr size_t kDefaultBudget = size_t(64) * 1024 * 1024;

    // Why the history is empty although steps have run: nothing can be taken back past this.
    enum class Barrier {
        None,       // the run has just started (or nothing stops it)
        UserWindow, // the last step opened (or came back to) a user window
        EventFlow,  // an event flow of the user window has just started
        Budget      // the kept steps were forgotten to stay within the budget
    };

    StepHistory();
    ~StepHistory() override;
    StepHistory(const StepHistory &) = delete;
    StepHistory &operator=(const StepHistory &) = delete;

    // The most bytes the history may hold; a smaller budget forgets the oldest steps at once.
    void setBudget(size_t bytes);
    size_t budget() const { return m_budget; }
    // Bytes held now (the records and the old texts and charts they keep).
    size_t bytes() const { return m_bytes; }
    // Steps that can be taken back.
    size_t stepCount() const { return m_steps.size(); }
    // Steps forgotten to stay within the budget since the last clear().
    quint64 droppedSteps() const { return m_dropped; }
    bool canStepBack() const { return !m_steps.empty(); }
    // Why nothing earlier can be taken back.
    Barrier barrier() const { return m_barrier == Barrier::None && m_dropped > 0 ? Barrier::Budget : m_barrier; }

    // Forgets every step (also one being recorded); the reason stands until the next step.
    void clear(Barrier reason = Barrier::None);

    // --- Recording (by the engine) ---

    // A step that executes `block` begins; its changes are recorded until endStep(). Both are
    // inline: a run at delay 0 calls them millions of times a second.
    void beginStep(const cBlock *block)
    {
        if (m_open)
            endStep();
        m_steps.push_back(Step{block, QString(), m_changeEnd});
        m_bytes += sizeof(Step);
        m_open = true;
        m_consoleRecorded = false;
    }
    void endStep()
    {
        m_open = false;
        if (m_bytes > m_budget)
            enforceBudget();
    }
    bool isRecording() const { return m_open; }
    // Whether the console was saved in the step being recorded (it is saved once, before its
    // first change).
    bool consoleRecorded() const { return m_consoleRecorded; }
    void recordConsole(ConsoleState &&state);
    // The engine is about to replace the chart: keep it (and its file state) as it is.
    void recordChart(const Document &doc);

    // --- ChangeJournal ---
    void variableChanging(int row, const VariableStore::SavedValue &saved) override;
    void variableAdding(int rows) override;
    void stackPointerChanging(int sp, int markRow) override;
    void stackCellChanging(int row, const QString &text) override;

    // --- Stepping back ---

    // Undoes the last recorded step: every change is put back, newest first. Returns the block
    // the step executed, in the chart now loaded (nullptr when it cannot be found).
    cBlock *undoLast(VariableStore &store, ValueStack &stack, Document &doc, EngineHost &host);

private:
    struct Payload;
    struct ConsolePayload;
    struct ChartPayload;
    struct Change;
    struct Step {
        const cBlock *block = nullptr; // the block executed, while its chart is loaded
        QString tag;                   // its tag, once the chart it lives in was replaced
        size_t firstChange = 0;        // absolute number of its first change
    };

    void add(Change &&change, size_t extraBytes);
    // Records a change of the open step made of numbers and an old value (kind: Change::Kind).
    void addValue(int kind, int a, int b, VariableStore::SavedValue &&value);
    void dropOldest();
    void enforceBudget();
    // Steps before `upTo` (absolute) keep tags instead of block pointers from now on.
    void tagSteps();
    size_t changeIndex(size_t absolute) const { return absolute - m_changeBase; }

    std::deque<Step> m_steps;       // oldest first; the last one may be open
    std::deque<Change> m_changes;   // every step's changes, in order
    size_t m_stepBase = 0;          // absolute number of m_steps.front()
    size_t m_changeBase = 0;        // absolute number of m_changes.front()
    size_t m_changeEnd = 0;         // absolute number the next change gets
    size_t m_taggedUpTo = 0;        // absolute number of the first step still holding a pointer
    size_t m_budget = kDefaultBudget;
    size_t m_bytes = 0;             // bytes held
    quint64 m_dropped = 0;          // steps forgotten for the budget
    Barrier m_barrier = Barrier::None;
    bool m_open = false;            // a step is being recorded (the last of m_steps)
    bool m_consoleRecorded = false; // the open step has saved the console
};

} // namespace brenvo
