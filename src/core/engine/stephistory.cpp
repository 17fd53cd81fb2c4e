// Step history.
#include "engine/stephistory.h"

#include "engine/consolestate.h"
#include "engine/enginehost.h"
#include "engine/valuestack.h"
#include "engine/variablestore.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/document.h"
#include "project/projectfile.h"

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
};

struct StepHistory::ConsolePayload : Payload {
    explicit ConsolePayload(ConsoleState &&s)
        : state(std::move(s))
    {
    }
    ConsoleState state;
};

struct StepHistory::ChartPayload : Payload {
    QString text;        // the chart as its project file would hold it
    QString currentFile; // the document's file state around it
    QString baseFolder;
    QString caption;
    bool modified = false;
};

struct StepHistory::Change {
    enum class Kind : quint8 {
        Variable,      // a: row; value: its old value
        VariableCount, // a: the number of variables before one was added
        StackPointer,  // a: old SP; b: old mark row
        StackCell,     // a: slot; value.text: its old text
        Console,       // payload: ConsolePayload
        Chart          // payload: ChartPayload
    };
    Kind kind = Kind::Variable;
    int a = 0;
    int b = 0;
    VariableStore::SavedValue value;
    std::shared_ptr<const Payload> payload;
};

StepHistory::StepHistory() = default;
StepHistory::~StepHistory() = default;

void StepHistory::setBudget(size_t bytes)
{
    m_budget = bytes;
    enforceBudget();
}

void StepHistory::clear(Barrier reason)
{
    m_steps.clear();
    m_changes.clear();
    m_stepBase = 0;
    m_changeBase = 0;
    m_changeEnd = 0;
    m_taggedUpTo = 0;
    m_bytes = 0;
    m_dropped = 0;
    m_barrier = reason;
    m_open = false;
    m_consoleRecorded = false;
}

void StepHistory::add(Change &&change, size_t extraBytes)
{
    m_changes.push_back(std::move(change));
    ++m_changeEnd;
    m_bytes += sizeof(Change) + extraBytes;
}

void StepHistory::addValue(int kind, int a, int b, VariableStore::SavedValue &&value)
{
    if (!m_open)
        return;
    Change c;
    c.kind = Change::Kind(kind);
    c.a = a;
    c.b = b;
    const size_t extra = textBytes(value.text);
    c.value = std::move(value);
    add(std::move(c), extra);
}

void StepHistory::variableChanging(int row, const VariableStore::SavedValue &saved)
{
    addValue(int(Change::Kind::Variable), row, 0, VariableStore::SavedValue(saved));
}

void StepHistory::variableAdding(int rows)
{
    addValue(int(Change::Kind::VariableCount), rows, 0, {});
}

void StepHistory::stackPointerChanging(int sp, int markRow)
{
    addValue(int(Change::Kind::StackPointer), sp, markRow, {});
}

void StepHistory::stackCellChanging(int row, const QString &text)
{
    VariableStore::SavedValue value;
    value.text = text;
    addValue(int(Change::Kind::StackCell), row, 0, std::move(value));
}

void StepHistory::recordConsole(ConsoleState &&state)
{
    if (!m_open || m_consoleRecorded)
        return;
    m_consoleRecorded = true;
    const size_t extra = state.approximateBytes();
    Change c;
    c.kind = Change::Kind::Console;
    c.payload = std::make_shared<const ConsolePayload>(std::move(state));
    add(std::move(c), extra);
}

void StepHistory::recordChart(const Document &doc)
{
    if (!m_open)
        return;
    // The blocks of this chart are about to go: every step names its block by tag from now on.
    tagSteps();
    auto chart = std::make_shared<ChartPayload>();
    chart->text = ProjectFile::serialize(doc);
    chart->currentFile = doc.sCurrentFile();
    chart->baseFolder = doc.sBaseFolder();
    chart->caption = doc.windowCaption();
    chart->modified = doc.bModified();
    const size_t extra = sizeof(ChartPayload) + textBytes(chart->text) + textBytes(chart->currentFile)
        + textBytes(chart->baseFolder) + textBytes(chart->caption);
    Change c;
    c.kind = Change::Kind::Chart;
    c.payload = std::move(chart);
    add(std::move(c), extra);
}

void StepHistory::tagSteps()
{
    for (size_t i = m_taggedUpTo > m_stepBase ? m_taggedUpTo - m_stepBase : 0; i < m_steps.size(); ++i) {
        Step &s = m_steps[i];
        if (s.block) {
            s.tag = s.block->TagID();
            s.block = nullptr;
            m_bytes += textBytes(s.tag);
        }
    }
    m_taggedUpTo = m_stepBase + m_steps.size();
}

void StepHistory::dropOldest()
{
    const Step &s = m_steps.front();
    const size_t end = m_steps.size() > 1 ? m_steps[1].firstChange : m_changeEnd;
    m_bytes -= sizeof(Step) + textBytes(s.tag);
    while (m_changeBase < end) {
        const Change &c = m_changes.front();
        size_t extra = textBytes(c.value.text);
        if (c.payload) {
            if (c.kind == Change::Kind::Console) {
                extra = static_cast<const ConsolePayload &>(*c.payload).state.approximateBytes();
            } else {
                const auto &chart = static_cast<const ChartPayload &>(*c.payload);
                extra = sizeof(ChartPayload) + textBytes(chart.text) + textBytes(chart.currentFile)
                    + textBytes(chart.baseFolder) + textBytes(chart.caption);
            }
        }
        m_bytes -= sizeof(Change) + extra;
        m_changes.pop_front();
        ++m_changeBase;
    }
    m_steps.pop_front();
    ++m_stepBase;
    ++m_dropped;
    if (m_steps.empty())
        m_open = false;
}

void StepHistory::enforceBudget()
{
    while (m_bytes > m_budget && !m_steps.empty())
        dropOldest();
}

cBlock *StepHistory::undoLast(VariableStore &store, ValueStack &stack, Document &doc, EngineHost &host)
{
    if (m_steps.empty())
        return nullptr;
    m_open = false;
    const Step step = m_steps.back();
    const size_t first = changeIndex(step.firstChange);
    while (m_changes.size() > first) {
        const Change &c = m_changes.back();
        switch (c.kind) {
        case Change::Kind::Variable:
            m_bytes -= textBytes(c.value.text);
            if (c.a >= 1 && c.a <= store.count())
                store.restoreValue(c.a, c.value);
            break;
        case Change::Kind::VariableCount:
            store.truncate(c.a);
            break;
        case Change::Kind::StackPointer:
            stack.restorePointer(c.a, c.b);
            break;
        case Change::Kind::StackCell:
            m_bytes -= textBytes(c.value.text);
            if (c.a >= 0 && c.a < ValueStack::kRows)
                stack.restoreCell(c.a, c.value.text);
            break;
        case Change::Kind::Console: {
            const auto &console = static_cast<const ConsolePayload &>(*c.payload);
            m_bytes -= console.state.approximateBytes();
            host.restoreConsole(console.state);
            break;
        }
        case Change::Kind::Chart: {
            const auto &chart = static_cast<const ChartPayload &>(*c.payload);
            m_bytes -= sizeof(ChartPayload) + textBytes(chart.text) + textBytes(chart.currentFile)
                + textBytes(chart.baseFolder) + textBytes(chart.caption);
            ProjectFile::restoreChart(doc, chart.text);
            doc.setCurrentFile(chart.currentFile);
            doc.setBaseFolder(chart.baseFolder);
            doc.setWindowCaption(chart.caption);
            doc.setModified(chart.modified);
            break;
        }
        }
        m_bytes -= sizeof(Change);
        m_changes.pop_back();
        --m_changeEnd;
    }
    m_steps.pop_back();
    m_bytes -= sizeof(Step) + textBytes(step.tag);
    if (m_taggedUpTo > m_stepBase + m_steps.size())
        m_taggedUpTo = m_stepBase + m_steps.size();
    if (m_steps.empty() && m_changes.empty()) {
        // Nothing left: start counting afresh (the barrier reason stays).
        m_stepBase = 0;
        m_changeBase = 0;
        m_changeEnd = 0;
        m_taggedUpTo = 0;
        m_bytes = 0;
    }
    // A step that replaced the chart, and every step before it, names its block by tag; any
    // later step ran in the chart that is loaded now.
    if (step.block)
        return const_cast<cBlock *>(step.block);
    return doc.theBlockCollection.item(step.tag);
}

} // namespace brenvo
