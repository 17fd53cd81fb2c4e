// Charts and variables of an exported program.
#include "codegen/chartprogram.h"

#include "engine/builtins.h"
#include "engine/engine.h"
#include "engine/variablestore.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QDir>
#include <QFileInfo>

namespace brenvo {

namespace {

// The local-variable names of a start block's list.
QStringList listNames(const QString &list)
{
    QStringList names;
    // The list has no count: items are taken from 0 up until one reads as empty, and nothing after
    // that one is collected.
    for (int k = 0;; ++k) {
        const QString name = Builtins::getListItem(k, list);
        if (name.isEmpty())
            return names;
        names << name;
    }
}

} // namespace

bool ChartProgram::isReservedName(const QString &name)
{
    // collectVariables and computeCreated both skip these names, so they get no variable index and
    // no bit in the created sets.
    return name == QLatin1String("PARAM") || name == QLatin1String("RET-OS");
}

// Which field holds the target depends on the kind of block: p1 for a definition, p3 for
// arithmetic, p2 for input. Kinds not listed, such as the comparisons, write nothing. The variable
// table is built from this, so a kind that writes but is missing here would leave its variable
// without an index.
QStringList ChartProgram::writtenNames(const FlowGraph &g, int node)
{
    const FlowNode &n = g.node(node);
    switch (n.kind) {
    case ActionKind::Definition:
        return n.objectCommand ? QStringList() : QStringList{n.p1};
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide:
    case ActionKind::Join:
    case ActionKind::Comp:
        return {n.p3};
    case ActionKind::Input:
        return {n.p2};
    case ActionKind::Function:
        // A chart call writes its result variable on the return.
        return n.p3.isEmpty() ? QStringList() : QStringList{n.p3};
    case ActionKind::Start:
        return {QStringLiteral("PARAM")};
    case ActionKind::Stop: {
        // The names come from the start block's list, not from a field of the stop block itself.
        QStringList names = listNames(g.startLocals());
        names << QStringLiteral("PARAM");
        return names;
    }
    default:
        return {};
    }
}

// Returns the operand texts as they stand in the block, whether or not they name a variable.
// collectVariables sorts them by looking for a block that writes the same name.
QStringList ChartProgram::readNames(const FlowGraph &g, int node)
{
    const FlowNode &n = g.node(node);
    switch (n.kind) {
    case ActionKind::Definition:
        return n.objectCommand ? QStringList() : QStringList{n.p2};
    case ActionKind::IfEqual:
    case ActionKind::IfLess:
    case ActionKind::IfGreater:
    case ActionKind::IfGreaterEqual:
    case ActionKind::IfLessEqual:
    case ActionKind::IfDifferent:
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide:
    case ActionKind::Join:
    case ActionKind::Comp:
        return {n.p1, n.p2};
    case ActionKind::Output:
        return n.p2.isEmpty() ? QStringList() : QStringList{n.p2};
    case ActionKind::Function:
        // A call to another chart reads PARAM besides its argument. Among the built-ins, Clear and
        // Empty read nothing.
        if (!n.builtin)
            return {n.p2, QStringLiteral("PARAM")};
        return Builtins::builtinName(n.p1) == Builtins::Name::Clear
                || Builtins::builtinName(n.p1) == Builtins::Name::Empty
            ? QStringList()
            : QStringList{n.p2};
    case ActionKind::Start:
        return listNames(n.p1);
    case ActionKind::Stop:
        return {QStringLiteral("RETURN")};
    default:
        return {};
    }
}

int ChartProgram::variableOf(const QString &name) const
{
    // Spellings that fold to the same key give the same index; -1 means that no block of the
    // loaded charts writes the name.
    return m_variableByKey.value(VariableStore::foldKey(name), -1);
}

bool ChartProgram::surelyCreated(int chart, int node, int v) const
{
    // One bit per variable, in words of 64: variable 70 is bit 6 of word 1. The answer is for the
    // moment before the block runs. v must be a real index, so a -1 from variableOf has to be
    // caught first, and analyse() must have run.
    const auto &bits = m_charts[size_t(chart)].created[size_t(node)];
    return (bits[size_t(v) / 64] >> (size_t(v) % 64)) & 1u;
}

int ChartProgram::addChart(const QString &path, const QString &refusal, const Document *inMemory)
{
    const auto it = m_chartByPath.constFind(path);
    if (it != m_chartByPath.constEnd())
        return it.value();
    const int index = int(m_charts.size());
    // Entered before the chart's calls are followed. A chart that calls itself, or two that call
    // each other, then find the index here, which ends the recursion. The index stays right
    // because nothing else is added to m_charts before the push_back below.
    m_chartByPath.insert(path, index);
    ProgramChart c;
    c.path = path;
    c.fileName = PathUtil::getFileNamePart(path);
    c.key = path.startsWith(m_folder) ? path.mid(m_folder.size()) : path;
    if (inMemory) {
        c.loaded = true;
        c.graph = FlowGraph::build(*inMemory);
    } else {
        // A chart that is refused or fails to load is still added, with loaded false and its
        // messages kept, so that the blocks calling it have an index to point to.
        Document doc;
        doc.setLoadGUI(false);
        QObject::connect(&doc, &Document::messageRaised, [&c](const QString &text) { c.loadMessages << text; });
        if (refusal.isEmpty())
            c.loaded = ProjectFile::load_FILE(doc, path);
        else
            c.loadMessages << refusal;
        if (c.loaded)
            c.graph = FlowGraph::build(doc);
    }
    if (c.loaded)
        c.body = CodeStructure::build(c.graph);
    // One entry per block; -1 stays for every block that is not a chart call.
    c.callee.assign(size_t(c.graph.size()), -1);
    m_charts.push_back(std::move(c));

    // The charts its calls open, found in its own folder as a run finds them.
    const QString folder = PathUtil::getFolderPart(path);
    // The names are copied out first, since g refers into m_charts and would dangle once the
    // recursion makes the vector grow.
    std::vector<std::pair<int, QString>> calls;
    const FlowGraph &g = m_charts[size_t(index)].graph;
    for (int i = 0; i < g.size(); ++i) {
        const FlowNode &n = g.node(i);
        if (n.kind == ActionKind::Function && !n.builtin)
            calls.push_back({i, n.p1});
    }
    // (addChart grows m_charts: no references into it across the calls)
    for (const auto &call : calls) {
        // A run refuses a chart in another folder before looking at it, as it does here.
        const QString fileName = call.second + QStringLiteral(".brv");
        // A call to "sub/x" becomes "sub/x.brv", which has a folder part: it is entered with the
        // refusal message and its file is never opened.
        const int callee = PathUtil::getFolderPart(fileName).isEmpty()
            ? addChart(PathUtil::chartPath(folder, fileName))
            : addChart(folder + fileName, Engine::subfolderCallMessage(fileName));
        m_charts[size_t(index)].callee[size_t(call.first)] = callee;
    }
    return index;
}

bool ChartProgram::load(const QString &path, QString *error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Set before addChart, which cuts this folder off the paths to form the chart keys.
    m_folder = PathUtil::getFolderPart(absolute);
    if (!QFileInfo(absolute).isFile()) {
        if (error)
            *error = QStringLiteral("Το αρχείο: ") + path + QStringLiteral("\r\nΔεν υπάρχει.");
        return false;
    }
    addChart(absolute);
    // Only the main chart's failure fails the load; a called chart that did not load stays in the
    // list. front() is the main chart only if m_charts was empty before.
    if (!m_charts.front().loaded) {
        if (error)
            *error = m_charts.front().loadMessages.join(QStringLiteral("\r\n"));
        return false;
    }
    analyse();
    return true;
}

void ChartProgram::load(const Document &doc, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_folder = PathUtil::getFolderPart(absolute);
    // Only this chart comes from memory; those it calls are read from disk. A call back to this
    // same path finds the graph in memory.
    addChart(absolute, QString(), &doc);
    analyse();
}

// The order matters: the bit sets are sized and indexed by m_variables, which must hold the names
// of all charts before the first set is computed.
void ChartProgram::analyse()
{
    collectVariables();
    for (ProgramChart &c : m_charts)
        computeCreated(c);
}

void ChartProgram::collectVariables()
{
    // Variables: every name some block creates, spelled as its first creating write.
    for (const ProgramChart &c : m_charts)
        for (int i = 0; i < c.graph.size(); ++i)
            for (const QString &name : writtenNames(c.graph, i)) {
                if (isReservedName(name))
                    continue;
                const QString key = VariableStore::foldKey(name);
                if (!m_variableByKey.contains(key)) {
                    m_variableByKey.insert(key, int(m_variables.size()));
                    m_variables.push_back(ProgramVariable{key, name});
                }
            }
    // A second pass, because a text read in one chart may be written only in a later one. In a
    // single pass it would be listed as a plain text too early.
    for (const ProgramChart &c : m_charts)
        for (int i = 0; i < c.graph.size(); ++i)
            for (const QString &name : readNames(c.graph, i)) {
                const QString key = VariableStore::foldKey(name);
                if (!m_variableByKey.contains(key) && !m_plainTexts.contains(key))
                    m_plainTexts << key;
            }
}

// Which variables surely exist before each block: created on every path from the start block
// (nothing exists when a chart starts, as far as its own blocks can tell).
void ChartProgram::computeCreated(ProgramChart &c)
{
    const int n = c.graph.size();
    // Rounded up: 64 variables take one word, 65 take two.
    const size_t words = (m_variables.size() + 63) / 64;
    std::vector<std::vector<std::uint64_t>> gen(size_t(n), std::vector<std::uint64_t>(words, 0));
    for (int i = 0; i < n; ++i) {
        const FlowNode &node = c.graph.node(i);
        // A chart call's result variable depends on the frame the return finds; not counted.
        if (node.kind == ActionKind::Function && !node.builtin)
            continue;
        if (node.kind == ActionKind::Stop || node.kind == ActionKind::Start)
            continue;
        for (const QString &name : writtenNames(c.graph, i)) {
            const int v = isReservedName(name) ? -1 : variableOf(name);
            if (v >= 0)
                gen[size_t(i)][size_t(v) / 64] |= std::uint64_t(1) << (size_t(v) % 64);
        }
    }
    std::vector<std::vector<int>> preds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        for (int s : c.graph.successors(i))
            preds[size_t(s)].push_back(i);
    const std::vector<std::uint64_t> all(words, ~std::uint64_t(0));
    // Starts with every bit set, and the passes only clear bits. Say block 1 creates bit 0 and
    // block 2 follows it and loops to itself: 1 & 1 keeps the bit. Starting from zero, 1 & 0 would
    // lose it for good.
    std::vector<std::vector<std::uint64_t>> out(size_t(n), all);
    c.created.assign(size_t(n), std::vector<std::uint64_t>(words, 0));
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            std::vector<std::uint64_t> in(words, 0);
            // Block 0 is where the chart starts, so it keeps an empty set even if a path leads
            // back to it. Another block with no predecessor keeps all bits set, including those
            // past the last variable.
            if (i != 0) {
                in = all;
                for (int p : preds[size_t(i)])
                    for (size_t w = 0; w < words; ++w)
                        in[w] &= out[size_t(p)][w];
            }
            std::vector<std::uint64_t> o = in;
            for (size_t w = 0; w < words; ++w)
                o[w] |= gen[size_t(i)][w];
            // Stores the set before the block's own write, so "x = x + 1" does not count as having
            // x already. Each pass overwrites it, and the last pass leaves the settled value.
            c.created[size_t(i)] = in;
            // Bits only go from 1 to 0, so the passes must come to an end. The order of the blocks
            // changes how many are needed, not the result.
            if (o != out[size_t(i)]) {
                out[size_t(i)] = std::move(o);
                changed = true;
            }
        }
    }
}

} // namespace brenvo
