// Structural fingerprints of a chart.
#include "grading/chartfingerprint.h"

#include "codegen/flowgraph.h"
#include "grading/submissionguard.h"
#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

namespace brenvo {

namespace {

constexpr int kMaxCallDepth = 3;   // called charts put in place, deeper calls stay calls
constexpr int kMaxNodes = 20000;   // a chart bigger than this is cut (untrusted input)

quint64 mix(quint64 h, quint64 v)
{
    // splitmix64 of the combination: a fixed, well spread hash.
    quint64 z = h ^ (v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint64 hashText(const QString &s)
{
    const QByteArray d = QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1);
    quint64 h = 0;
    for (int i = 0; i < 8; ++i)
        h = (h << 8) | quint8(d[i]);
    return h;
}

// The kind of an operand: nothing, a number, a text, a name or an expression.
QChar operandClass(const QString &raw)
{
    const QString p = raw.trimmed();
    if (p.isEmpty())
        return QLatin1Char('_');
    bool number = false;
    p.toDouble(&number);
    if (number)
        return QLatin1Char('N');
    if (p.startsWith(QLatin1Char('"')))
        return QLatin1Char('T');
    for (const QChar c : p)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return QLatin1Char('E');
    return QLatin1Char('V');
}

struct Node {
    QString tag;               // the block's TagID
    bool main = false;         // a block of the main chart (not of a called one)
    QString token;             // kind and operand kinds
    bool pass = false;         // passed through (junction, a called chart's start and end)
    bool end = false;          // an end of a called chart: leads back to the call's next block
    int next[3] = {-1, -1, -1}; // by route Any, Yes, No
    QStringList writes, reads; // variables, folded, for telling independent blocks
};

class Builder
{
public:
    explicit Builder(const SubmissionGuard *guard) : m_guard(guard) {}

    // Adds the chart at path; the index of its entry node, or -1. after: where its end blocks
    // lead (-1: they end the run).
    int addChart(const QString &path, int depth, int after)
    {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > SubmissionGuard::kMaxChartBytes)
            return -1;
        Document doc;
        doc.setLoadGUI(false);
        if (!ProjectFile::load_FILE(doc, path))
            return -1;
        const FlowGraph g = FlowGraph::build(doc);
        if (g.size() == 0)
            return -1;
        const int base = int(nodes.size());
        if (base + g.size() > kMaxNodes)
            return -1;
        nodes.resize(size_t(base + g.size()));
        std::vector<std::pair<int, QString>> calls;
        for (int i = 0; i < g.size(); ++i) {
            const FlowNode &f = g.node(i);
            Node &n = nodes[size_t(base + i)];
            n.tag = f.tag;
            n.main = depth == 0;
            for (int r = 0; r < 3; ++r)
                n.next[r] = f.route[r].kind == FlowEdge::Kind::Node ? base + f.route[r].target : -1;
            const QString p1 = f.p1.toCaseFolded(), p2 = f.p2.toCaseFolded(), p3 = f.p3.toCaseFolded();
            switch (f.kind) {
            case ActionKind::Intersection:
                n.pass = true;
                break;
            case ActionKind::Start:
                n.pass = depth > 0;
                n.token = QStringLiteral("START");
                break;
            case ActionKind::Stop:
                n.pass = n.end = depth > 0;
                n.token = QStringLiteral("STOP");
                if (n.end)
                    n.next[0] = after;
                break;
            case ActionKind::Input:
                n.token = QStringLiteral("IN");
                n.writes << p2;
                break;
            case ActionKind::Output:
                n.token = QStringLiteral("OUT") + operandClass(f.p2);
                n.reads << p2;
                break;
            case ActionKind::Definition:
                n.token = QStringLiteral("DEF") + operandClass(f.p2);
                n.writes << p1;
                n.reads << p2;
                break;
            case ActionKind::Function:
                n.token = QStringLiteral("CALL");
                n.reads << p2;
                n.writes << p3;
                if (!f.builtin && depth < kMaxCallDepth)
                    calls.push_back({base + i, f.p1});
                break;
            default: {
                n.token = QString::number(int(f.kind)) + operandClass(f.p1) + operandClass(f.p2);
                if (f.route[1].kind == FlowEdge::Kind::None) {
                    // An operation: whether it updates one of its operands.
                    n.token += p3 == p1 ? QLatin1Char('a') : p3 == p2 ? QLatin1Char('b') : QLatin1Char('-');
                    n.writes << p3;
                }
                n.reads << p1 << p2;
            }
            }
        }
        // A called chart in place of its call: the call leads into it, its ends to the call's next.
        for (const auto &call : calls) {
            QString callee;
            const QString fileName = call.second + QStringLiteral(".brv");
            if (m_guard) {
                if (!m_guard->allows(fileName, &callee, nullptr))
                    continue;
            } else {
                callee = PathUtil::chartPath(PathUtil::getFolderPart(path), fileName);
            }
            const int after = nodes[size_t(call.first)].next[0];
            const int entry = addChart(QFileInfo(callee).absoluteFilePath(), depth + 1, after);
            if (entry >= 0) {
                nodes[size_t(call.first)].pass = true;
                nodes[size_t(call.first)].next[0] = entry;
            }
        }
        return base;
    }

    std::vector<Node> nodes;

private:
    const SubmissionGuard *m_guard;
};

// Where a route really leads: through passed-through nodes (a cycle of them leads nowhere).
int resolve(const std::vector<Node> &nodes, int i)
{
    for (size_t guard = 0; i >= 0 && nodes[size_t(i)].pass && guard <= nodes.size(); ++guard)
        i = nodes[size_t(i)].next[0] >= 0 ? nodes[size_t(i)].next[0] : nodes[size_t(i)].next[1];
    return i >= 0 && nodes[size_t(i)].pass ? -1 : i;
}

bool independent(const Node &a, const Node &b)
{
    for (const QString &w : a.writes)
        if (b.writes.contains(w) || b.reads.contains(w))
            return false;
    for (const QString &w : b.writes)
        if (a.reads.contains(w))
            return false;
    return true;
}

} // namespace

std::vector<quint64> ChartFingerprint::of(const QString &mainPath, const SubmissionGuard *guard,
                                          std::vector<BlockPrint> *blocks)
{
    if (blocks)
        blocks->clear();
    Builder b(guard);
    if (b.addChart(QFileInfo(mainPath).absoluteFilePath(), 0, -1) < 0)
        return {};
    std::vector<Node> &all = b.nodes;
    // The kept nodes, their routes resolved.
    std::vector<int> keep;
    QHash<int, int> index;
    for (int i = 0; i < int(all.size()); ++i)
        if (!all[size_t(i)].pass) {
            index.insert(i, int(keep.size()));
            keep.push_back(i);
        }
    const int n = int(keep.size());
    std::vector<std::array<int, 3>> next(static_cast<size_t>(n));
    std::vector<int> preds(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < 3; ++r) {
            const int t = resolve(all, all[size_t(keep[size_t(k)])].next[r]);
            next[size_t(k)][size_t(r)] = t >= 0 ? index.value(t) : -1;
            if (t >= 0)
                ++preds[size_t(index.value(t))];
        }
    std::vector<QString> token(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        token[size_t(k)] = all[size_t(keep[size_t(k)])].token;
    // Independent neighbours of a straight chain in one order: swap the contents of a pair of
    // nodes a -> b when b's token sorts first and neither touches the other's variables.
    std::vector<int> content(static_cast<size_t>(n)); // node -> whose block it holds
    for (int k = 0; k < n; ++k)
        content[size_t(k)] = keep[size_t(k)];
    for (int pass = 0; pass < 8; ++pass) {
        bool swapped = false;
        for (int a = 0; a < n; ++a) {
            const int bnode = next[size_t(a)][0];
            const bool straight = bnode >= 0 && next[size_t(a)][1] < 0 && next[size_t(a)][2] < 0 && preds[size_t(bnode)] == 1
                && next[size_t(bnode)][1] < 0 && next[size_t(bnode)][2] < 0 && bnode != a;
            if (!straight)
                continue;
            const Node &na = all[size_t(content[size_t(a)])], &nb = all[size_t(content[size_t(bnode)])];
            if (na.token.startsWith(QLatin1String("START")) || nb.token.startsWith(QLatin1String("STOP")))
                continue;
            if (token[size_t(bnode)] < token[size_t(a)] && independent(na, nb)) {
                std::swap(content[size_t(a)], content[size_t(bnode)]);
                std::swap(token[size_t(a)], token[size_t(bnode)]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    // Weisfeiler-Lehman rounds over routes out and in.
    std::vector<quint64> label(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        label[size_t(k)] = hashText(token[size_t(k)]);
    std::vector<std::vector<int>> into(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < 3; ++r)
            if (next[size_t(k)][size_t(r)] >= 0)
                into[size_t(next[size_t(k)][size_t(r)])].push_back(k);
    std::vector<quint64> prints;
    for (int round = 1; round <= 2; ++round) {
        std::vector<quint64> nextLabel(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            quint64 h = mix(quint64(round), label[size_t(k)]);
            for (int r = 0; r < 3; ++r) {
                const int t = next[size_t(k)][size_t(r)];
                h = mix(h, t >= 0 ? label[size_t(t)] : quint64(r + 1));
            }
            std::vector<quint64> in;
            for (int p : into[size_t(k)])
                in.push_back(label[size_t(p)]);
            std::sort(in.begin(), in.end());
            for (quint64 v : in)
                h = mix(h, v);
            nextLabel[size_t(k)] = h;
            prints.push_back(h);
        }
        label.swap(nextLabel);
        if (blocks) {
            // Node k holds the block content[k] since the reordering; only the main chart's.
            if (round == 1)
                blocks->clear();
            size_t at = 0;
            for (int k = 0; k < n; ++k) {
                const Node &block = all[size_t(content[size_t(k)])];
                if (!block.main)
                    continue;
                if (round == 1)
                    blocks->push_back(BlockPrint{block.tag, label[size_t(k)], 0});
                else
                    (*blocks)[at++].wide = label[size_t(k)];
            }
        }
    }
    std::sort(prints.begin(), prints.end());
    prints.erase(std::unique(prints.begin(), prints.end()), prints.end());
    return prints;
}

} // namespace brenvo
