// The history that lets a paused run step backwards. Each step of the run is recorded as what it
// changed, with the old values: the block it executed, the variables it wrote or created, the
// stack slots and pointer it moved, the console as it stood before the step printed or read, and
// the whole chart (as its file text, with the file state) before a call, return or event flow
// replaced it. Undoing the last step puts all of that back. The history keeps to a budget of
// bytes and forgets its oldest steps when the budget is full. The engine records into it through
// the variable store's and the value stack's journal hooks; only the editor's run keeps one.
#pragma once

#include "engine/changejournal.h"
#include "engine/chunkring.h"
#include "model/cblock.h"

#include <QHash>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

namespace brenvo {

class Document;
class EngineHost;
class ValueStack;
class VariableStore;
struct ConsoleState;

class StepHistory final : public ChangeJournal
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

    // The most memory the history may hold (memoryHeld()); a smaller budget forgets the oldest
    // steps at once.
    void setBudget(size_t bytes);
    size_t budget() const { return m_budget; }
    // Bytes held now: the records, the old texts and charts they keep, and the bookkeeping of the
    // chunks that hold them. Counted from what is held, so that recording a step adds to no
    // counter. Beyond it the history holds at most the free slots of its last chunks and the
    // emptied chunks it keeps for reuse; a part of the budget is set aside for those, so that the
    // memory it takes stays within the budget.
    size_t bytes() const
    {
        return m_steps.size() * sizeof(StepRecord) + m_changes.size() * sizeof(ChangeRecord) + m_keptBytes
            + m_tagBytes
            + (m_steps.chunkCount() + m_changes.chunkCount() + m_texts.chunkCount()) * kChunkOverhead
            + m_chunkStarts.size() * sizeof(Position);
    }
    // All the memory the history holds: bytes() with the free slots of the last chunks and the
    // emptied chunks kept for reuse. Never more than the budget.
    size_t memoryHeld() const;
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
        if (m_openStep)
            endStep();
        const int element = block->elementIndex();
        StepRecord &step = m_steps.push_back_slot([this] { stepChunkAdded(); });
        step = element > 0 ? StepRecord(element) << kStepShift : taggedRecord(block);
        m_openStep = &step;
    }
    void endStep()
    {
        m_openStep = nullptr;
        if (m_nearBudget)
            checkBudget();
    }
    bool isRecording() const { return m_openStep != nullptr; }
    // Whether the console was saved in the step being recorded (it is saved once, before its
    // first change).
    bool consoleRecorded() const { return m_openStep && (*m_openStep & StepConsole); }
    void recordConsole(ConsoleState &&state);
    // The engine is about to replace the chart: keep it (and its file state) as it is.
    void recordChart(const Document &doc);

    // --- ChangeJournal ---
    void variableChanging(int row, const SavedVariable &saved) override;
    void variableNumberChanging(int row, double number, bool numberKnown, bool numberChecked,
                                bool textPending) override
    {
        if (!m_openStep)
            return;
        ChangeRecord &c = newChange(valueFlags(numberKnown, numberChecked, textPending));
        c.kind = Variable;
        c.a = row;
        c.number = number;
    }
    void variableIntegerSetting(int row, double, double number, bool numberKnown, bool numberChecked,
                                bool textPending) override
    {
        variableNumberChanging(row, number, numberKnown, numberChecked, textPending);
    }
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
    // One executed step, 4 bytes since a fast run records millions of them: shifted left by
    // kStepShift, the canvas element of the block it executed while its chart is loaded, or
    // (StepTag) 1 + the index of the block's tag in m_tags once that chart was replaced (and for
    // a block without an element); StepChanged says whether it has changes (the first of them is
    // marked FirstOfStep), StepConsole whether they include the console.
    using StepRecord = quint32;
    static constexpr StepRecord StepChanged = 1;
    static constexpr StepRecord StepTag = 2;
    static constexpr StepRecord StepConsole = 4;
    static constexpr int kStepShift = 3;
    // One change with its old value: 16 bytes. Texts and payloads, when a change has them, are
    // kept aside in m_texts and m_payloads, in the same order as the changes.
    struct ChangeRecord {
        quint8 kind = 0;  // Kind
        quint8 flags = 0; // Flag bits
        qint32 a = 0;     // variable row / variable count / stack pointer / stack slot
        union {
            double number = 0; // Variable: the row's number (see VariableStore::SavedValue)
            qint32 b;          // StackPointer: the old mark row
        };
    };
    enum Kind : quint8 { Variable, VariableCount, StackPointer, StackCell, Console, Chart };
    enum Flag : quint8 {
        NumberKnown = 1, // the saved value's flags
        NumberChecked = 2,
        TextPending = 4,
        HasText = 8,     // the change owns the next text of m_texts (a null text is not kept)
        FirstOfStep = 16 // the first change of its step
    };

    // The flags of a saved variable value.
    static quint8 valueFlags(bool numberKnown, bool numberChecked, bool textPending)
    {
        return quint8((numberKnown ? NumberKnown : 0) | (numberChecked ? NumberChecked : 0)
                      | (textPending ? TextPending : 0));
    }
    // Records a change of the open step; `text` is kept aside when the change has one.
    void add(const ChangeRecord &change, const QString *text);
    // Records a change of the open step that keeps a console or a chart (kind Console or Chart).
    void addPayload(Kind kind, std::unique_ptr<const Payload> payload);
    // Bytes a payload kept aside costs.
    static size_t keptPayloadBytes(const std::unique_ptr<const Payload> &payload);
    // Appends a change of the open step with these flags (FirstOfStep added when it is the first)
    // for the caller to fill in. Written field by field in place: a counting loop makes one every
    // iteration, and a record copied right after being built stalls on its narrow stores.
    ChangeRecord &newChange(quint8 flags)
    {
        ChangeRecord &c = m_changes.push_back_slot([this] { noteGrowth(); });
        c.flags = (*m_openStep & StepChanged) ? flags : quint8(flags | FirstOfStep);
        *m_openStep |= StepChanged;
        return c;
    }
    // The history grew by more than its records' free slots (a chunk of records, a text or a
    // payload): whether the budget may be reached before it grows so again. Until then a step
    // cannot end over the budget, and ending one checks nothing.
    void noteGrowth();
    // Forgets the oldest steps when the budget is passed (at the end of a step near the budget).
    void checkBudget();
    // A chunk of steps was added for the step beginning: where it begins is kept.
    void stepChunkAdded();
    // Forgets the oldest steps with their changes, texts and payloads until the bytes held are
    // within the budget (less what is set aside).
    void enforceBudget();
    // Bookkeeping of a chunk held: the allocator's header and the chunk's place in its list.
    static constexpr size_t kChunkOverhead = 24;
    // Where the records of a chunk of steps begin: the changes, texts and payloads made before
    // its first step, and the bytes of those texts and payloads, each counted from the first step
    // recorded (forgotten ones included). With it whole chunks of steps are forgotten unread.
    struct Position {
        quint64 changes = 0;
        quint64 texts = 0;
        quint64 payloads = 0;
        quint64 keptBytes = 0;
    };
    // The position after the last record.
    Position endPosition() const;
    // Bytes held by the steps before chunk `chunk` of m_steps and by their records.
    size_t bytesBeforeChunk(size_t chunk) const;
    // Forgets the first `steps` steps, whose records end at `to`, without reading them (`to` is
    // taken by value: it may be one of m_chunkStarts, which this trims).
    void forgetFront(size_t steps, Position to);
    // The most bytes forgotten beyond the excess at once.
    static constexpr size_t kForgetSlack = 256 * 1024;
    // Every step recorded so far names its block by tag from now on (its chart, doc's, is going).
    void tagSteps(const Document &doc);
    // 1 + the index of the tag in m_tags, kept there once.
    quint32 internTag(const QString &tag);
    // The record of a step that names its block by tag.
    StepRecord taggedRecord(const cBlock *block);
    // The block a step executed, in the chart now loaded (nullptr when it cannot be found).
    cBlock *stepBlock(StepRecord step, Document &doc) const;
    // Bytes a text kept aside costs.
    static size_t keptTextBytes(const QString &text);
    // Every counter back to an empty history (the barrier reason stays).
    void resetCounts();

    static constexpr size_t kChunkItems = 512;
    ChunkRing<StepRecord, kChunkItems> m_steps;     // oldest first; the last one may be open
    ChunkRing<ChangeRecord, kChunkItems> m_changes; // every step's changes, in order
    ChunkRing<QString, kChunkItems> m_texts;        // the changes' old texts, in order
    std::deque<std::unique_ptr<const Payload>> m_payloads; // consoles and charts, in order
    std::deque<Position> m_chunkStarts;             // where each chunk of m_steps begins, oldest first
    Position m_gone;                                // the records forgotten so far
    std::vector<QString> m_tags;                    // tags of steps whose chart was replaced
    QHash<QString, quint32> m_tagIndex;             // tag -> its index in m_tags + 1
    StepRecord *m_openStep = nullptr;               // the step being recorded (last of m_steps), or none
    size_t m_taggedUpTo = 0;                        // steps from the front that hold no pointer
    size_t m_budget = kDefaultBudget;
    size_t m_limit = kDefaultBudget; // the most bytes() may be: the budget less what is set aside
    size_t m_keptBytes = 0;         // bytes of the texts and payloads kept aside
    size_t m_tagBytes = 0;          // bytes of the tags kept
    bool m_nearBudget = false;      // the budget may be passed before the history grows by a chunk
    quint64 m_dropped = 0;          // steps forgotten for the budget
    Barrier m_barrier = Barrier::None;
    quint64 m_textSerial = 0;       // the chart cache's serial of the chart m_serialText was made of
    QString m_serialText;           // the text of the last chart recorded as read from its file
};

} // namespace brenvo
