// Chart layout through Graphviz's dot.
#include "layout/chartlayout.h"

#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/chart.h"
#include "model/cline.h"
#include "model/line_collection.h"

#include <QHash>
#include <QSet>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brenvo {

namespace {

// Graphviz 2.42 takes names and values as char *, though it never changes them.
char *text(const char *s)
{
    return const_cast<char *>(s);
}

void setAttr(void *object, const char *name, const QByteArray &value)
{
    agsafeset(object, text(name), const_cast<char *>(value.constData()), text(""));
}

// Graphviz measures in points: one canvas pixel is taken as one point, 72 to the inch.
QByteArray inches(int pixels)
{
    return QByteArray::number(double(std::max(pixels, 1)) / 72.0, 'f', 4);
}

float snapped(double v)
{
    return float(std::round(v / ChartLayout::kGrid) * ChartLayout::kGrid);
}

bool isNo(const QString &caption)
{
    return caption.trimmed().compare(QStringLiteral("Όχι"), Qt::CaseInsensitive) == 0;
}

bool isYes(const QString &caption)
{
    return caption.trimmed().compare(QStringLiteral("Ναι"), Qt::CaseInsensitive) == 0;
}

// Owns a Graphviz context and graph for the length of one layout.
class DotGraph
{
public:
    DotGraph()
        : m_gvc(gvContext())
    {
        agseterr(AGMAX); // warnings and errors are reported through the result, not stderr
        Agdesc_t directed = Agdirected;
        m_graph = agopen(text("chart"), directed, nullptr);
    }
    ~DotGraph()
    {
        if (m_laidOut)
            gvFreeLayout(m_gvc, m_graph);
        if (m_graph)
            agclose(m_graph);
        if (m_gvc)
            gvFreeContext(m_gvc);
    }
    DotGraph(const DotGraph &) = delete;
    DotGraph &operator=(const DotGraph &) = delete;

    bool valid() const { return m_gvc && m_graph; }
    Agraph_t *graph() const { return m_graph; }
    bool layout()
    {
        m_laidOut = gvLayout(m_gvc, m_graph, text("dot")) == 0;
        return m_laidOut;
    }

private:
    GVC_t *m_gvc;
    Agraph_t *m_graph = nullptr;
    bool m_laidOut = false;
};

} // namespace

bool ChartLayout::compute(const Chart &chart, const QStringList &tags, std::vector<Placement> *out, QString *error)
{
    out->clear();
    const Block_Collection &blocks = chart.theBlockCollection;
    const Line_Collection &lines = chart.theLineCollection;

    // The blocks laid out, in the collection's order so that the result never depends on how
    // the selection was listed.
    QSet<QString> wanted;
    for (const QString &t : tags)
        wanted.insert(t.toLower());
    std::vector<const cBlock *> chosen;
    QHash<QString, int> indexOf; // lower-case tag -> index in chosen
    for (int i = 1; i <= blocks.Count(); ++i) {
        const cBlock *b = blocks.item(i);
        if (!b || !b->hasElement() || (!wanted.isEmpty() && !wanted.contains(b->TagID().toLower())))
            continue;
        indexOf.insert(b->TagID().toLower(), int(chosen.size()));
        chosen.push_back(b);
    }
    if (chosen.empty())
        return true;
    if (chosen.size() > size_t(kMaxBlocks)) {
        if (error)
            *error = QStringLiteral("Το διάγραμμα έχει πάρα πολλά αντικείμενα για τακτοποίηση (πάνω από %1).").arg(kMaxBlocks);
        return false;
    }

    DotGraph dot;
    if (!dot.valid()) {
        if (error)
            *error = QStringLiteral("Η τακτοποίηση δεν είναι διαθέσιμη (Graphviz).");
        return false;
    }
    Agraph_t *g = dot.graph();
    setAttr(g, "rankdir", "TB");
    setAttr(g, "nodesep", "0.5");
    setAttr(g, "ranksep", "0.45");
    setAttr(g, "ordering", "out");
    setAttr(g, "splines", "line");

    std::vector<Agnode_t *> nodes;
    nodes.reserve(chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        const QByteArray name = "n" + QByteArray::number(qulonglong(i));
        Agnode_t *n = agnode(g, const_cast<char *>(name.constData()), 1);
        setAttr(n, "shape", "box");
        setAttr(n, "fixedsize", "true");
        setAttr(n, "label", "");
        setAttr(n, "width", inches(chosen[i]->shapeWidth()));
        setAttr(n, "height", inches(chosen[i]->shapeHeight()));
        nodes.push_back(n);
    }

    // Lines among the chosen blocks; of a decision, "Όχι" first so that `ordering=out` puts it
    // to the left of "Ναι". Plain lines weigh more, which keeps the main flow in one column.
    struct Edge {
        int from;
        int to;
        int order; // 0 "Όχι", 1 plain, 2 "Ναι"
        int position;
    };
    std::vector<Edge> edges;
    for (int i = 1; i <= lines.Count(); ++i) {
        const cLine *l = lines.item(i);
        if (!l)
            continue;
        const auto from = indexOf.constFind(l->sFrom().toLower());
        const auto to = indexOf.constFind(l->sTo().toLower());
        if (from == indexOf.constEnd() || to == indexOf.constEnd() || *from == *to)
            continue;
        const int order = isNo(l->sCaption()) ? 0 : isYes(l->sCaption()) ? 2 : 1;
        edges.push_back(Edge{*from, *to, order, i});
    }
    std::stable_sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });
    // A loop's decision: the branch that comes back to it is the loop's body, the other one
    // continues the main flow and weighs as a plain line, so that the flow stays in its column.
    std::vector<std::vector<int>> successors(chosen.size());
    for (const Edge &e : edges)
        successors[size_t(e.from)].push_back(e.to);
    auto comesBack = [&successors](int from, int to) {
        std::vector<char> seen(successors.size(), 0);
        std::vector<int> stack{from};
        seen[size_t(from)] = 1;
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            if (n == to)
                return true;
            for (int m : successors[size_t(n)]) {
                if (!seen[size_t(m)]) {
                    seen[size_t(m)] = 1;
                    stack.push_back(m);
                }
            }
        }
        return false;
    };
    std::vector<bool> heavy(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        heavy[i] = edges[i].order == 1;
        if (edges[i].order != 0 || i + 1 >= edges.size() || edges[i + 1].from != edges[i].from || edges[i + 1].order != 2)
            continue;
        // edges[i] is "Όχι", edges[i + 1] "Ναι" of one decision.
        const bool noLoops = comesBack(edges[i].to, edges[i].from);
        const bool yesLoops = comesBack(edges[i + 1].to, edges[i].from);
        if (noLoops != yesLoops) {
            heavy[i] = yesLoops;
            heavy[i + 1] = noLoops;
        }
    }
    // The main flow: from the start block (the first block when none is chosen) along heavy
    // lines; dot keeps a group's lines straight.
    int first = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i]->zAction == QLatin1String("START")) {
            first = int(i);
            break;
        }
    }
    std::vector<char> inMain(chosen.size(), 0);
    std::vector<int> flow{first};
    inMain[size_t(first)] = 1;
    while (!flow.empty()) {
        const int n = flow.back();
        flow.pop_back();
        setAttr(nodes[size_t(n)], "group", "main");
        for (size_t i = 0; i < edges.size(); ++i) {
            if (edges[i].from == n && heavy[i] && !inMain[size_t(edges[i].to)]) {
                inMain[size_t(edges[i].to)] = 1;
                flow.push_back(edges[i].to);
            }
        }
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge &e = edges[i];
        const QByteArray name = "e" + QByteArray::number(e.position);
        Agedge_t *edge = agedge(g, nodes[size_t(e.from)], nodes[size_t(e.to)], const_cast<char *>(name.constData()), 1);
        if (edge)
            setAttr(edge, "weight", heavy[i] ? "4" : "1");
    }

    if (!dot.layout()) {
        if (error)
            *error = QStringLiteral("Η τακτοποίηση του διαγράμματος απέτυχε (Graphviz).");
        return false;
    }

    // Graphviz's y grows upwards: turned over within the bounding box.
    const double top = GD_bb(g).UR.y;
    double minLeft = std::numeric_limits<double>::max();
    double minTop = std::numeric_limits<double>::max();
    float oldLeft = std::numeric_limits<float>::max();
    float oldTop = std::numeric_limits<float>::max();
    std::vector<Placement> placed;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const pointf c = ND_coord(nodes[i]);
        const float cx = snapped(c.x);
        const float cy = snapped(top - c.y);
        Placement p{chosen[i]->TagID(), std::round(cx - chosen[i]->shapeWidth() / 2.0f),
                    std::round(cy - chosen[i]->shapeHeight() / 2.0f)};
        minLeft = std::min(minLeft, double(p.left));
        minTop = std::min(minTop, double(p.top));
        oldLeft = std::min(oldLeft, chosen[i]->shapeLeft());
        oldTop = std::min(oldTop, chosen[i]->shapeTop());
        placed.push_back(p);
    }
    // Moved as a whole by whole grid steps to the old corner, never left of or above it (nor
    // of the canvas), so that centres stay on the grid.
    auto shift = [](float corner, double least) {
        return float(std::ceil((std::max(0.0f, corner) - least) / kGrid) * kGrid);
    };
    const float dx = shift(oldLeft, minLeft);
    const float dy = shift(oldTop, minTop);
    for (Placement &p : placed) {
        p.left += dx;
        p.top += dy;
    }
    *out = std::move(placed);
    return true;
}

} // namespace brenvo
