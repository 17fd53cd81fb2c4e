// Structural rules on a submission's charts.
#include "grading/chartstructure.h"

#include "grading/submissionguard.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/chartcache.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QFileInfo>
#include <QHash>

#include <functional>

namespace brenvo {

namespace {

// Whether the directed graph given by successor lists has a cycle (iterative colouring).
bool graphHasCycle(int count, const std::function<std::vector<int>(int)> &successors)
{
    // Meeting a node coloured 1 again closes a cycle; meeting one coloured 2 does not. In 0→1→3
    // and 0→2→3, node 3 is already done when the second way reaches it.
    std::vector<int> colour(size_t(count), 0); // 0 new, 1 on the path, 2 done
    // Each node is tried as a root, so parts not connected to node 0 are searched too.
    for (int root = 0; root < count; ++root) {
        if (colour[size_t(root)] != 0)
            continue;
        // Each entry holds a node on the current path and its successors still to try. The
        // explicit stack keeps a long chart from using up the call stack.
        std::vector<std::pair<int, std::vector<int>>> stack;
        stack.push_back({root, successors(root)});
        colour[size_t(root)] = 1;
        while (!stack.empty()) {
            auto &top = stack.back();
            if (top.second.empty()) {
                colour[size_t(top.first)] = 2;
                stack.pop_back();
                continue;
            }
            // Taken out before the push below, which may move the stack's storage and leave top
            // dangling.
            const int next = top.second.back();
            top.second.pop_back();
            // A negative successor leads to no node.
            if (next < 0)
                continue;
            if (colour[size_t(next)] == 1)
                return true;
            if (colour[size_t(next)] == 0) {
                colour[size_t(next)] = 1;
                stack.push_back({next, successors(next)});
            }
        }
    }
    return false;
}

// Removes the ending in any case: "Sum.BRV" and "Sum" both give "Sum".
QString chartName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".brv"), Qt::CaseInsensitive) ? fileName.left(fileName.size() - 4) : fileName;
}

} // namespace

// Reads the main chart, then follows calls breadth first and records in callee which chart each
// one opens. Only an unreadable main chart makes it fail; a called chart that is refused or
// unreadable leaves -1 at its call. Earlier results are dropped first, so one object can load
// again.
bool ChartStructure::load(const QString &mainPath, const SubmissionGuard *guard, Document *doc)
{
    m_charts.clear();
    m_loaded = false;
    QString absolute = QFileInfo(mainPath).absoluteFilePath();
    if (guard && !guard->allowsMain(absolute, &absolute, nullptr))
        return false;
    // The list was just cleared, so success means index 0, the place that describe() and the block
    // count take for the main chart.
    m_loaded = addChart(absolute, chartName(PathUtil::getFileNamePart(absolute)), doc) == 0;
    if (!m_loaded)
        return false;
    // Calls of every reachable call block, chart by chart (the list grows as calls are found).
    QHash<QString, int> byPath{{absolute, 0}};
    // Charts are addressed by index because addChart() may move the vector's storage. byPath ends
    // the search when charts call each other: if main calls A and A calls main, the second call
    // finds index 0 and no third chart is added.
    for (size_t c = 0; c < m_charts.size(); ++c) {
        for (int i = 0; i < m_charts[c].graph.size(); ++i) {
            // A copy, so that it does not depend on m_charts while addChart() grows it.
            const FlowNode n = m_charts[c].graph.node(i);
            if (n.kind != ActionKind::Function || n.builtin)
                continue;
            // A run looks a called chart up in the folder of the chart being run.
            const QString base = PathUtil::getFolderPart(m_charts[c].path);
            const QString fileName = n.p1 + QStringLiteral(".brv");
            QString path;
            if (guard) {
                if (!guard->allows(fileName, &path, nullptr))
                    continue;
            } else {
                path = PathUtil::chartPath(base, fileName);
            }
            // Brought to the same absolute form as the main chart's key, so that a call back to
            // the main chart is recognised.
            path = QFileInfo(path).absoluteFilePath();
            int index = byPath.value(path, -1);
            if (index < 0) {
                index = addChart(path, chartName(PathUtil::getFileNamePart(path)), doc);
                // Failures are not remembered, so another call to the same path tries to read it
                // again.
                if (index >= 0)
                    byPath.insert(path, index);
            }
            m_charts[c].callee[size_t(i)] = index;
        }
    }
    return true;
}

// Appends only after a successful read, so a failure leaves the indexes already given out
// unchanged.
int ChartStructure::addChart(const QString &path, const QString &name, Document *shared)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > SubmissionGuard::kMaxChartBytes)
        return -1;
    Document own;
    Document &doc = shared ? *shared : own;
    if (!shared)
        own.setLoadGUI(false);
    // With a shared document the chart comes through its cache; otherwise the file is read into
    // the local one, which lasts only for this call. What is needed later is therefore copied into
    // the Chart.
    if (!(shared ? doc.chartCache().load(path) : ProjectFile::load_FILE(doc, path)))
        return -1;
    Chart c;
    c.name = name;
    c.path = path;
    c.graph = FlowGraph::build(doc);
    // Takes the whole collection, while the graph holds only reachable blocks. firstUnreachable()
    // lives on this difference, and the block limit counts unreachable blocks too.
    for (const cBlock *b : doc.theBlockCollection.blocks()) {
        // The caption made from the action and its parameters is preferred; the stored one is used
        // when captionOf() does not report a derived caption.
        bool derived = false;
        QString caption = cBlock::captionOf(b->zAction, b->zParam1, b->zParam2, b->zParam3, &derived);
        if (!derived)
            caption = b->sCaption();
        c.blocks.push_back(Block{b->TagID(), caption});
    }
    // One entry per graph node, not per block: load() fills it by node index.
    c.callee.assign(size_t(c.graph.size()), -1);
    m_charts.push_back(std::move(c));
    return int(m_charts.size()) - 1;
}

QStringList ChartStructure::chartPaths() const
{
    QStringList paths;
    for (const Chart &c : m_charts)
        paths << c.path;
    return paths;
}

// Looks at each chart by itself. A repetition made only by charts calling each other is left to
// hasRecursion().
bool ChartStructure::hasLoop() const
{
    for (const Chart &c : m_charts)
        if (graphHasCycle(c.graph.size(), [&c](int i) { return c.graph.successors(i); }))
            return true;
    return false;
}

// Here the nodes are charts and the edges are calls. A chart calling itself is an edge from i to
// i, and a longer ring such as A→B→A is found as well.
bool ChartStructure::hasRecursion() const
{
    return graphHasCycle(int(m_charts.size()), [this](int i) {
        std::vector<int> out;
        for (int callee : m_charts[size_t(i)].callee)
            if (callee >= 0)
                out.push_back(callee);
        return out;
    });
}

// Searches the reachable blocks of all charts read. The test is a plain function pointer, so a
// lambda passed here cannot capture anything.
bool ChartStructure::hasKind(bool (*test)(const FlowNode &)) const
{
    for (const Chart &c : m_charts)
        for (const FlowNode &n : c.graph.nodes())
            if (test(n))
                return true;
    return false;
}

// Compares the names written in the call blocks, not the charts opened, so a call counts even when
// its chart could not be read.
bool ChartStructure::callsName(const QString &name) const
{
    const QString wanted = chartName(name);
    for (const Chart &c : m_charts)
        for (const FlowNode &n : c.graph.nodes())
            if (n.kind == ActionKind::Function && !n.builtin && n.p1.compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// c must be an element of m_charts itself, not a copy, since the main chart is recognised by its
// address. The quotes make the result non-empty even for an empty caption, which lets callers take
// an empty string as "none found".
QString ChartStructure::describe(const Chart &c, const QString &caption) const
{
    QString text = caption;
    text.replace(QStringLiteral("<-"), QStringLiteral("←"));
    text = QStringLiteral("\"%1\"").arg(text);
    if (&c != &m_charts.front())
        text += QStringLiteral(" (διάγραμμα %1)").arg(c.name);
    return text;
}

// Compares by tag: a block whose tag is not among the graph's nodes is unreachable. Charts are
// searched in loading order, so the main chart's blocks are reported first.
QString ChartStructure::firstUnreachable() const
{
    for (const Chart &c : m_charts) {
        QHash<QString, bool> reached;
        for (const FlowNode &n : c.graph.nodes())
            reached.insert(n.tag, true);
        for (const Block &b : c.blocks)
            if (!reached.contains(b.tag))
                return describe(c, b.caption.isEmpty() ? b.tag : b.caption);
    }
    return QString();
}

QString ChartStructure::firstDeadEnd() const
{
    for (const Chart &c : m_charts) {
        const int n = c.graph.size();
        // Blocks from which an end block is reached: backwards from the end blocks.
        std::vector<std::vector<int>> preds(static_cast<size_t>(n));
        // Turns the edges round, leaving out negative successors.
        for (int i = 0; i < n; ++i)
            for (int s : c.graph.successors(i))
                if (s >= 0)
                    preds[size_t(s)].push_back(i);
        // A block is marked when it is put on the work list, so it enters once and loops in the
        // chart cannot keep the search running.
        std::vector<bool> ends(size_t(n), false);
        std::vector<int> work;
        for (int i = 0; i < n; ++i)
            if (c.graph.node(i).kind == ActionKind::Stop) {
                ends[size_t(i)] = true;
                work.push_back(i);
            }
        while (!work.empty()) {
            const int i = work.back();
            work.pop_back();
            for (int p : preds[size_t(i)])
                if (!ends[size_t(p)]) {
                    ends[size_t(p)] = true;
                    work.push_back(p);
                }
        }
        // What is still unmarked cannot reach an end. With 0→1, 1→2 or 3, 2→2 and 3 an end block,
        // the marks go to 3, 1 and 0, and block 2 is reported.
        for (int i = 0; i < n; ++i)
            if (!ends[size_t(i)]) {
                const FlowNode &node = c.graph.node(i);
                bool derived = false;
                QString caption = cBlock::captionOf(node.action, node.p1, node.p2, node.p3, &derived);
                // The graph node carries no stored caption, so that is looked up by tag among the
                // chart's blocks when none could be derived.
                for (const Block &b : c.blocks)
                    if (!derived && b.tag == node.tag)
                        caption = b.caption;
                return describe(c, caption.isEmpty() ? node.tag : caption);
            }
    }
    return QString();
}

// Each case sets holds to the plain fact, without regard to negation, and prepares both messages;
// the end applies the negation and picks one. message may be null, and is emptied when the rule
// passes.
bool ChartStructure::evaluate(const StructureRule &rule, QString *message) const
{
    using Kind = StructureRule::Kind;
    // Returns before negation is considered, so a forbidding rule fails as well when there is no
    // chart to judge. It also guards the use of front() below.
    if (!m_loaded) {
        if (message)
            *message = QStringLiteral("Το διάγραμμα δεν μπορεί να διαβαστεί.");
        return false;
    }
    bool holds = false;
    QString yes, no; // the failure message when the rule is asked for, and when it is forbidden
    switch (rule.kind) {
    case Kind::UsesLoop:
        holds = hasLoop();
        yes = QStringLiteral("Η άσκηση ζητά επανάληψη, αλλά το διάγραμμα δεν έχει βρόχο.");
        no = QStringLiteral("Η άσκηση ζητά λύση χωρίς επανάληψη, αλλά το διάγραμμα έχει βρόχο.");
        break;
    case Kind::UsesDecision:
        holds = hasKind([](const FlowNode &n) { return ActionTable::isDecision(n.kind); });
        yes = QStringLiteral("Η άσκηση ζητά απόφαση, αλλά το διάγραμμα δεν έχει αντικείμενο απόφασης.");
        no = QStringLiteral("Η άσκηση ζητά λύση χωρίς απόφαση, αλλά το διάγραμμα έχει αντικείμενο απόφασης.");
        break;
    case Kind::UsesInput:
        holds = hasKind([](const FlowNode &n) { return n.kind == ActionKind::Input; });
        yes = QStringLiteral("Η άσκηση ζητά είσοδο δεδομένων, αλλά το διάγραμμα δεν έχει αντικείμενο εισόδου.");
        no = QStringLiteral("Η άσκηση ζητά λύση χωρίς είσοδο δεδομένων, αλλά το διάγραμμα έχει αντικείμενο εισόδου.");
        break;
    case Kind::UsesOutput:
        holds = hasKind([](const FlowNode &n) { return n.kind == ActionKind::Output; });
        yes = QStringLiteral("Η άσκηση ζητά έξοδο αποτελεσμάτων, αλλά το διάγραμμα δεν έχει αντικείμενο εξόδου.");
        no = QStringLiteral("Η άσκηση ζητά λύση χωρίς έξοδο, αλλά το διάγραμμα έχει αντικείμενο εξόδου.");
        break;
    case Kind::Calls:
        // Without a name, a call to any chart counts; built-in functions count in neither branch.
        if (rule.name.isEmpty()) {
            holds = hasKind([](const FlowNode &n) { return n.kind == ActionKind::Function && !n.builtin; });
            yes = QStringLiteral("Η άσκηση ζητά κλήση συνάρτησης, αλλά το διάγραμμα δεν καλεί άλλο διάγραμμα.");
            no = QStringLiteral("Η άσκηση ζητά λύση χωρίς κλήση συνάρτησης, αλλά το διάγραμμα καλεί άλλο διάγραμμα.");
        } else {
            holds = callsName(rule.name);
            yes = QStringLiteral("Η άσκηση ζητά κλήση της συνάρτησης \"%1\", αλλά το διάγραμμα δεν την καλεί.").arg(rule.name);
            no = QStringLiteral("Η άσκηση δεν επιτρέπει κλήση της συνάρτησης \"%1\", αλλά το διάγραμμα την καλεί.").arg(rule.name);
        }
        break;
    case Kind::Recursively:
        holds = hasRecursion();
        yes = QStringLiteral("Η άσκηση ζητά αναδρομή, αλλά κανένα διάγραμμα δεν καλεί τον εαυτό του (άμεσα ή μέσω άλλων).");
        no = QStringLiteral("Η άσκηση ζητά λύση χωρίς αναδρομή, αλλά ένα διάγραμμα καλεί τον εαυτό του.");
        break;
    // Counts the main chart only. The limit is inclusive: with a maximum of 10, 10 blocks hold,
    // and the negated rule needs at least 11.
    case Kind::MaxBlocks: {
        const int count = int(m_charts.front().blocks.size());
        holds = count <= rule.maxBlocks;
        yes = QStringLiteral("Η άσκηση επιτρέπει έως %1 αντικείμενα, αλλά το διάγραμμα έχει %2.").arg(rule.maxBlocks).arg(count);
        no = QStringLiteral("Η άσκηση ζητά περισσότερα από %1 αντικείμενα, αλλά το διάγραμμα έχει %2.").arg(rule.maxBlocks).arg(count);
        break;
    }
    // The text is empty when nothing was found; yes is then built with a gap in it, but is not
    // used because the rule holds.
    case Kind::NoUnreachable: {
        const QString block = firstUnreachable();
        holds = block.isEmpty();
        yes = QStringLiteral("Το αντικείμενο %1 δεν είναι προσβάσιμο από την Αρχή.").arg(block);
        no = QStringLiteral("Η άσκηση ζητά ένα αντικείμενο που δεν είναι προσβάσιμο από την Αρχή, αλλά όλα είναι.");
        break;
    }
    case Kind::NoDeadEnd: {
        const QString block = firstDeadEnd();
        holds = block.isEmpty();
        yes = QStringLiteral("Από το αντικείμενο %1 δεν υπάρχει δρόμος προς το Τέλος.").arg(block);
        no = QStringLiteral("Η άσκηση ζητά ένα αδιέξοδο, αλλά από κάθε αντικείμενο υπάρχει δρόμος προς το Τέλος.");
        break;
    }
    }
    // A negated UsesLoop on a chart with a loop has holds true, so passed is false and the message
    // is no.
    const bool passed = rule.negated ? !holds : holds;
    if (message)
        *message = passed ? QString() : (rule.negated ? no : yes);
    return passed;
}

} // namespace brenvo
