// Step history.
#include "engine/stephistory.h"

#include "engine/consolestate.h"
#include "engine/enginehost.h"
#include "engine/valuestack.h"
#include "engine/variablestore.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <algorithm>

namespace brenvo {

namespace {

// Bytes a text's characters take (the handle is counted with the record that holds it).
size_t textBytes(const QString &text)
{
    return text.isNull() ? 0 : size_t(text.size()) * sizeof(QChar) + 16;
}

} // namespace

// What a change keeps beyond its numbers: the console or the chart as they were.
struct StepHistory::Payload {
    virtual ~Payload() = default;
    // Bytes it holds (for the budget).
    virtual size_t bytes() const = 0;
};

struct StepHistory::ConsolePayload : Payload {
    explicit ConsolePayload(ConsoleState &&s)
        : state(std::move(s))
    {
    }
    size_t bytes() const override { return state.approximateBytes(); }
    ConsoleState state;
};

struct StepHistory::ChartPayload : Payload {
    size_t bytes() const override
    {
        return sizeof(ChartPayload) + textBytes(text) + textBytes(currentFile) + textBytes(baseFolder)
            + textBytes(caption);
    }
    QString text;        // the chart as its project file would hold it
    QString currentFile; // the document's file state around it
    QString baseFolder;
    QString caption;
    bool modified = false;
};

StepHistory::StepHistory()
{
    setBudget(kDefaultBudget);
}

StepHistory::~StepHistory() = default;

void StepHistory::setBudget(size_t bytes)
{
    m_budget = bytes;
    // Set aside for what bytes() leaves out: emptied chunks kept for reuse, as many as fit in
    // 1/128 of the budget per kind of record (none in a small budget), and the free slots of the
    // last chunks, within 1/64 of it.
    size_t aside = 0;
    auto keepSpares = [&](auto &ring) {
        ring.setMaxSpares(std::min<size_t>(64, bytes / 128 / ring.chunkBytes()));
        aside += ring.maxSpares() * ring.chunkBytes();
    };
    keepSpares(m_steps);
    keepSpares(m_changes);
    keepSpares(m_texts);
    aside += std::min(bytes / 64, m_steps.chunkBytes() + m_changes.chunkBytes() + m_texts.chunkBytes());
    m_limit = bytes - aside;
    checkBudget();
}

size_t StepHistory::memoryHeld() const
{
    return bytes() + m_steps.idleBytes() + m_changes.idleBytes() + m_texts.idleBytes();
}

void StepHistory::resetCounts()
{
    m_taggedUpTo = 0;
    m_keptBytes = 0;
    m_tagBytes = 0;
    m_gone = Position();
    // Tags are kept for the life of the history's steps: with none left they can go.
    m_tags.clear();
    m_tagIndex.clear();
}

void StepHistory::clear(Barrier reason)
{
    m_steps.clear();
    m_changes.clear();
    m_texts.clear();
    m_payloads.clear();
    m_chunkStarts.clear();
    // Between runs the history holds no memory.
    m_steps.releaseSpares();
    m_changes.releaseSpares();
    m_texts.releaseSpares();
    resetCounts();
    m_dropped = 0;
    m_barrier = reason;
    m_openStep = nullptr;
    noteGrowth();
}

void StepHistory::noteGrowth()
{
    const size_t room = m_steps.backRoom() * sizeof(StepRecord) + m_changes.backRoom() * sizeof(ChangeRecord);
    m_nearBudget = bytes() + room > m_limit;
}

void StepHistory::stepChunkAdded()
{
    m_chunkStarts.push_back(endPosition());
    noteGrowth();
}

StepHistory::Position StepHistory::endPosition() const
{
    Position p;
    p.changes = m_gone.changes + m_changes.size();
    p.texts = m_gone.texts + m_texts.size();
    p.payloads = m_gone.payloads + m_payloads.size();
    p.keptBytes = m_gone.keptBytes + m_keptBytes;
    return p;
}

void StepHistory::checkBudget()
{
    if (bytes() > m_limit)
        enforceBudget();
    noteGrowth();
}

size_t StepHistory::keptTextBytes(const QString &text)
{
    return sizeof(QString) + textBytes(text);
}

void StepHistory::add(const ChangeRecord &change, const QString *text)
{
    ChangeRecord &c = newChange(change.flags);
    const quint8 flags = c.flags;
    c = change;
    c.flags = flags;
    if (text) {
        m_texts.push_back(*text);
        m_keptBytes += keptTextBytes(*text);
        noteGrowth();
    }
}

void StepHistory::variableChanging(int row, const SavedVariable &saved)
{
    if (!m_openStep)
        return;
    ChangeRecord c;
    c.kind = Variable;
    c.a = row;
    c.number = saved.number;
    c.flags = quint8(valueFlags(saved.numberKnown, saved.numberChecked, saved.textPending)
                     | (saved.text.isNull() ? 0 : HasText));
    add(c, saved.text.isNull() ? nullptr : &saved.text);
}

void StepHistory::variableAdding(int rows)
{
    if (!m_openStep)
        return;
    ChangeRecord c;
    c.kind = VariableCount;
    c.a = rows;
    add(c, nullptr);
}

void StepHistory::stackPointerChanging(int sp, int markRow)
{
    if (!m_openStep)
        return;
    ChangeRecord c;
    c.kind = StackPointer;
    c.a = sp;
    c.b = markRow;
    add(c, nullptr);
}

void StepHistory::stackCellChanging(int row, const QString &text)
{
    if (!m_openStep)
        return;
    ChangeRecord c;
    c.kind = StackCell;
    c.a = row;
    c.flags = text.isNull() ? 0 : HasText;
    add(c, text.isNull() ? nullptr : &text);
}

void StepHistory::recordConsole(ConsoleState &&state)
{
    if (!m_openStep || (*m_openStep & StepConsole))
        return;
    *m_openStep |= StepConsole;
    addPayload(Console, std::make_unique<const ConsolePayload>(std::move(state)));
}

void StepHistory::recordChart(const Document &doc)
{
    if (!m_openStep)
        return;
    // The blocks of this chart are about to go: every step names its block by tag from now on.
    tagSteps(doc);
    auto chart = std::make_unique<ChartPayload>();
    // A chart exactly as read from its file (a call's callee, again and again in a recursion)
    // gives the same text every time: it is made once and shared.
    const quint64 serial = doc.chartCache().liveSerial();
    if (serial == 0 || serial != m_textSerial) {
        m_serialText = ProjectFile::serialize(doc);
        m_textSerial = serial;
    }
    chart->text = m_serialText;
    chart->currentFile = doc.sCurrentFile();
    chart->baseFolder = doc.sBaseFolder();
    chart->caption = doc.windowCaption();
    chart->modified = doc.bModified();
    addPayload(Chart, std::move(chart));
}

void StepHistory::addPayload(Kind kind, std::unique_ptr<const Payload> payload)
{
    m_keptBytes += keptPayloadBytes(payload);
    m_payloads.push_back(std::move(payload));
    ChangeRecord c;
    c.kind = kind;
    add(c, nullptr);
    noteGrowth();
}

size_t StepHistory::keptPayloadBytes(const std::unique_ptr<const Payload> &payload)
{
    return sizeof(payload) + payload->bytes();
}

quint32 StepHistory::internTag(const QString &tag)
{
    const auto it = m_tagIndex.constFind(tag);
    if (it != m_tagIndex.constEnd())
        return it.value();
    m_tags.push_back(tag);
    const quint32 index = quint32(m_tags.size());
    m_tagIndex.insert(tag, index);
    // The text, its place in the list and in the index.
    m_tagBytes += keptTextBytes(tag) + sizeof(QString) + 16;
    noteGrowth();
    return index;
}

StepHistory::StepRecord StepHistory::taggedRecord(const cBlock *block)
{
    return (StepRecord(internTag(block->TagID())) << kStepShift) | StepTag;
}

void StepHistory::tagSteps(const Document &doc)
{
    for (size_t i = m_taggedUpTo; i < m_steps.size(); ++i) {
        StepRecord &s = m_steps[i];
        if (!(s & StepTag)) {
            // The chart cannot have lost a block since (an edit empties the history); should
            // one be missing all the same, its step names no block.
            const cBlock *block = doc.theBlockCollection.blockAtElement(int(s >> kStepShift));
            s = (StepRecord(internTag(block ? block->TagID() : QString())) << kStepShift) | StepTag
                | (s & (StepChanged | StepConsole));
        }
    }
    m_taggedUpTo = m_steps.size();
}

size_t StepHistory::bytesBeforeChunk(size_t chunk) const
{
    const Position &p = m_chunkStarts[chunk];
    const size_t changes = size_t(p.changes - m_gone.changes);
    const size_t texts = size_t(p.texts - m_gone.texts);
    // The chunks emptied on the way, with their bookkeeping.
    const size_t chunks = chunk + (m_changes.frontSlot() + changes) / kChunkItems
        + (m_texts.frontSlot() + texts) / kChunkItems;
    return (chunk * kChunkItems - m_steps.frontSlot()) * sizeof(StepRecord) + changes * sizeof(ChangeRecord)
        + size_t(p.keptBytes - m_gone.keptBytes) + chunks * kChunkOverhead + chunk * sizeof(Position);
}

void StepHistory::forgetFront(size_t steps, Position to)
{
    m_steps.drop_front(steps);
    m_changes.drop_front(size_t(to.changes - m_gone.changes));
    m_texts.drop_front(size_t(to.texts - m_gone.texts));
    m_payloads.erase(m_payloads.begin(), m_payloads.begin() + std::ptrdiff_t(to.payloads - m_gone.payloads));
    m_keptBytes -= size_t(to.keptBytes - m_gone.keptBytes);
    m_gone = to;
    while (m_chunkStarts.size() > m_steps.chunkCount())
        m_chunkStarts.pop_front();
    m_taggedUpTo -= std::min(m_taggedUpTo, steps);
    m_dropped += steps;
}

void StepHistory::enforceBudget()
{
    if (bytes() <= m_limit)
        return;
    // Forget a little more than the excess: a full history then forgets in batches, not one step
    // at every step of a fast run.
    const size_t target = m_limit - std::min(m_limit / 64, kForgetSlack);
    // The chunks of steps that must go whole go unread; the steps of the chunk where the target
    // is reached are read one by one, so that no more is forgotten than needed.
    size_t whole = 0;
    while (whole + 1 < m_chunkStarts.size() && bytes() - bytesBeforeChunk(whole + 1) > target)
        ++whole;
    if (whole > 0)
        forgetFront(whole * kChunkItems - m_steps.frontSlot(), m_chunkStarts[whole]);

    const size_t stepsHeld = m_steps.size();
    const size_t changesHeld = m_changes.size();
    size_t bytes = this->bytes();
    Position to = m_gone; // where the records of the steps read end
    size_t steps = 0;
    size_t changes = 0;
    ChunkRing<StepRecord, kChunkItems>::Reader step(m_steps);
    ChunkRing<ChangeRecord, kChunkItems>::Reader change(m_changes);
    while (bytes > target && steps < stepsHeld) {
        const bool changed = *step & StepChanged;
        bytes -= sizeof(StepRecord);
        if (++steps < stepsHeld)
            step.next();
        if (!changed)
            continue;
        // The step's changes: the first is marked, the rest follow up to the next marked one.
        do {
            const ChangeRecord &c = *change;
            size_t kept = 0;
            if (c.flags & HasText)
                kept += keptTextBytes(m_texts[size_t(to.texts++ - m_gone.texts)]);
            if (c.kind == Console || c.kind == Chart)
                kept += keptPayloadBytes(m_payloads[size_t(to.payloads++ - m_gone.payloads)]);
            to.keptBytes += kept;
            bytes -= sizeof(ChangeRecord) + kept;
            if (++changes == changesHeld)
                break;
            change.next();
        } while (!(change->flags & FirstOfStep));
    }
    to.changes += changes;
    forgetFront(steps, to);
    if (m_steps.empty()) {
        m_openStep = nullptr;
        resetCounts();
    }
}

cBlock *StepHistory::undoLast(VariableStore &store, ValueStack &stack, Document &doc, EngineHost &host)
{
    if (m_steps.empty())
        return nullptr;
    m_openStep = nullptr;
    const StepRecord step = m_steps.back();
    for (bool more = step & StepChanged; more;) {
        const ChangeRecord c = m_changes.back();
        more = !(c.flags & FirstOfStep);
        QString text;
        if (c.flags & HasText) {
            text = std::move(m_texts.back());
            m_keptBytes -= keptTextBytes(text);
            m_texts.pop_back();
        }
        switch (c.kind) {
        case Variable:
            if (c.a >= 1 && c.a <= store.count()) {
                VariableStore::SavedValue saved;
                saved.text = std::move(text);
                saved.number = c.number;
                saved.numberKnown = c.flags & NumberKnown;
                saved.numberChecked = c.flags & NumberChecked;
                saved.textPending = c.flags & TextPending;
                store.restoreValue(c.a, saved);
            }
            break;
        case VariableCount:
            store.truncate(c.a);
            break;
        case StackPointer:
            stack.restorePointer(c.a, c.b);
            break;
        case StackCell:
            if (c.a >= 0 && c.a < ValueStack::kRows)
                stack.restoreCell(c.a, text);
            break;
        case Console: {
            const auto &console = static_cast<const ConsolePayload &>(*m_payloads.back());
            host.restoreConsole(console.state);
            break;
        }
        case Chart: {
            const auto &chart = static_cast<const ChartPayload &>(*m_payloads.back());
            ProjectFile::restoreChart(doc, chart.text);
            doc.setCurrentFile(chart.currentFile);
            doc.setBaseFolder(chart.baseFolder);
            doc.setWindowCaption(chart.caption);
            doc.setModified(chart.modified);
            break;
        }
        }
        if (c.kind == Console || c.kind == Chart) {
            m_keptBytes -= keptPayloadBytes(m_payloads.back());
            m_payloads.pop_back();
        }
        m_changes.pop_back();
    }
    m_steps.pop_back();
    if (m_chunkStarts.size() > m_steps.chunkCount())
        m_chunkStarts.pop_back();
    if (m_taggedUpTo > m_steps.size())
        m_taggedUpTo = m_steps.size();
    cBlock *block = stepBlock(step, doc);
    if (m_steps.empty()) {
        // Nothing left: start counting afresh (the barrier reason stays).
        resetCounts();
    }
    return block;
}

cBlock *StepHistory::stepBlock(StepRecord step, Document &doc) const
{
    // A step that replaced the chart, and every step before it, names its block by tag; any
    // later step ran in the chart that is loaded now.
    if (step & StepTag)
        return doc.theBlockCollection.item(m_tags[size_t(step >> kStepShift) - 1]);
    return doc.theBlockCollection.blockAtElement(int(step >> kStepShift));
}

} // namespace brenvo
