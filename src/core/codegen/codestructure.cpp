// Structure recovery over a chart's flow graph.
//
// The walk emits each block once, following its lines: a statement is always followed by the
// code of the block its line leads to, a Continue only where the line leads to the innermost loop's
// first block, a Break only where it leads to the block after that loop. Whatever the walk cannot
// place that way (a block it would have to write twice, a jump out of two loops) makes the part
// around it a loop over block numbers, which can follow any lines.
//
// Joined tests are found first: the chain of decisions becomes one decision with two lines out,
// and the walk sees the graph with each chain in its place.
#include "codegen/codestructure.h"

#include "codegen/flowgraph.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace brenvo {

namespace {

// Thrown inside the walk when the part being written does not nest; caught where a Dispatch
// can take its place.
struct Unstructured {
};

// How far the walk looks to compare the size of two branches.
constexpr int kBranchSizeLimit = 400;

class Structurer
{
public:
    Structurer(const FlowGraph &g, bool joinTests)
        : m_g(g)
        , m_n(g.size())
    {
        m_yes.assign(size_t(m_n), -1);
        m_no.assign(size_t(m_n), -1);
        m_test.resize(size_t(m_n));
        m_absorbed.assign(size_t(m_n), 0);
        for (int i = 0; i < m_n; ++i) {
            const FlowNode &fn = m_g.node(i);
            if (!ActionTable::isDecision(fn.kind))
                continue;
            const FlowEdge &ey = fn.route[FlowGraph::Yes];
            const FlowEdge &en = fn.route[FlowGraph::No];
            m_yes[size_t(i)] = ey.kind == FlowEdge::Kind::Node ? ey.target : -1;
            m_no[size_t(i)] = en.kind == FlowEdge::Kind::Node ? en.target : -1;
            m_test[size_t(i)] = CodeTest::decision(i);
        }
        if (joinTests)
            joinChains();
    }

    CodeBody run()
    {
        if (m_n == 0)
            return {};
        analyse();
        m_visited.assign(size_t(m_n), 0);
        try {
            bool reached = false;
            return seq(0, -1, nullptr, false, reached);
        } catch (const Unstructured &) {
            rollback(0);
            bool reached = false;
            return {dispatch(0, -1, nullptr, reached)};
        }
    }

private:
    struct Ctx {
        int header;        // first block of the innermost loop (target of Continue)
        int follow;        // block after it (target of Break), -1 when none
        const Ctx *outer;  // enclosing loop
    };

    // ---- joined tests --------------------------------------------------------------------------

    // Folds each chain of decisions into its first decision, until no chain is left: the
    // decisions folded in are reached only through it, and the joined test still has two lines.
    void joinChains()
    {
        std::vector<int> preds(size_t(m_n), 0);
        preds[0] = 1; // the run enters there
        for (int i = 0; i < m_n; ++i)
            for (int w : m_g.successors(i))
                ++preds[size_t(w)];
        auto open = [&](int v) {
            return v >= 0 && ActionTable::isDecision(m_g.node(v).kind) && !m_absorbed[size_t(v)] && m_yes[size_t(v)] >= 0
                && m_no[size_t(v)] >= 0 && m_yes[size_t(v)] != m_no[size_t(v)];
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (int h = 0; h < m_n; ++h) {
                auto inner = [&](int v) { return v != h && open(v) && preds[size_t(v)] == 1; };
                // And: h's "Ναι" leads to the next decision, both share h's "Όχι"; Or the other way.
                auto fold = [&](CodeTest::Kind kind) {
                    std::vector<int> &on = kind == CodeTest::Kind::And ? m_yes : m_no;
                    std::vector<int> &off = kind == CodeTest::Kind::And ? m_no : m_yes;
                    const int v = on[size_t(h)];
                    const int shared = off[size_t(h)];
                    if (!inner(v) || (off[size_t(v)] != shared && on[size_t(v)] != shared))
                        return false;
                    // The next decision's line to the shared place says which of its answers counts.
                    const bool swapped = on[size_t(v)] == shared;
                    CodeTest second = swapped ? CodeTest::negation(m_test[size_t(v)]) : m_test[size_t(v)];
                    m_test[size_t(h)] = CodeTest::join(kind, m_test[size_t(h)], std::move(second));
                    on[size_t(h)] = swapped ? off[size_t(v)] : on[size_t(v)];
                    m_absorbed[size_t(v)] = 1;
                    --preds[size_t(shared)];
                    return true;
                };
                while (open(h) && (fold(CodeTest::Kind::And) || fold(CodeTest::Kind::Or)))
                    changed = true;
            }
        }
        // A joined test is read the way round that needs fewer ΟΧΙ; when both need as many, the
        // way whose "yes" goes on forward rather than back to a block drawn before it, else
        // with the block drawn first (the import draws "ΤΟΤΕ" and a loop's body first): "ΟΧΙ a
        // Η b" rather than "a ΚΑΙ ΟΧΙ b" with the lines the other way round.
        for (int h = 0; h < m_n; ++h) {
            CodeTest &t = m_test[size_t(h)];
            if (m_absorbed[size_t(h)] || t.kind == CodeTest::Kind::Decision)
                continue;
            CodeTest other = CodeTest::negation(t);
            const int was = t.negations();
            const int would = other.negations();
            const int yes = m_yes[size_t(h)];
            const int no = m_no[size_t(h)];
            const bool turn = (yes < h) != (no < h) ? yes < h : no < yes;
            if (would < was || (would == was && turn)) {
                t = std::move(other);
                std::swap(m_yes[size_t(h)], m_no[size_t(h)]);
            }
        }
    }

    // The nodes the routes of node i lead to, a joined test's two lines for its first decision
    // and none for the decisions folded into it.
    std::vector<int> successorsOf(int i) const
    {
        if (m_absorbed[size_t(i)])
            return {};
        if (!ActionTable::isDecision(m_g.node(i).kind))
            return m_g.successors(i);
        std::vector<int> out;
        for (int t : {m_yes[size_t(i)], m_no[size_t(i)]})
            if (t >= 0)
                out.push_back(t);
        return out;
    }

    // The node route Yes / No of decision d leads to (-1: nowhere), its chain's lines when joined.
    int target(int d, int route) const
    {
        return route == FlowGraph::Yes ? m_yes[size_t(d)] : m_no[size_t(d)];
    }

    // ---- analysis: order, dominators, loops ---------------------------------------------------

    void analyse()
    {
        m_succ.resize(size_t(m_n));
        for (int i = 0; i < m_n; ++i)
            m_succ[size_t(i)] = successorsOf(i);

        // Reverse postorder of an iterative depth-first walk.
        std::vector<int> post;
        std::vector<char> seen(size_t(m_n), 0);
        std::vector<std::pair<int, size_t>> stack{{0, 0}};
        seen[0] = 1;
        while (!stack.empty()) {
            auto &[v, k] = stack.back();
            if (k < m_succ[size_t(v)].size()) {
                const int w = m_succ[size_t(v)][k++];
                if (!seen[size_t(w)]) {
                    seen[size_t(w)] = 1;
                    stack.push_back({w, 0});
                }
            } else {
                post.push_back(v);
                stack.pop_back();
            }
        }
        m_rpo.assign(size_t(m_n), 0);
        std::vector<int> order(post.rbegin(), post.rend());
        for (int i = 0; i < int(order.size()); ++i)
            m_rpo[size_t(order[size_t(i)])] = i;

        // Dominators (Cooper, Harvey and Kennedy).
        std::vector<std::vector<int>> preds(static_cast<size_t>(m_n));
        for (int v = 0; v < m_n; ++v)
            for (int w : m_succ[size_t(v)])
                preds[size_t(w)].push_back(v);
        m_idom.assign(size_t(m_n), -1);
        m_idom[0] = 0;
        auto intersect = [&](int a, int b) {
            while (a != b) {
                while (m_rpo[size_t(a)] > m_rpo[size_t(b)])
                    a = m_idom[size_t(a)];
                while (m_rpo[size_t(b)] > m_rpo[size_t(a)])
                    b = m_idom[size_t(b)];
            }
            return a;
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (int v : order) {
                if (v == 0)
                    continue;
                int d = -1;
                for (int p : preds[size_t(v)]) {
                    if (m_idom[size_t(p)] < 0)
                        continue;
                    d = d < 0 ? p : intersect(p, d);
                }
                if (d != m_idom[size_t(v)]) {
                    m_idom[size_t(v)] = d;
                    changed = true;
                }
            }
        }

        // Natural loops: a line back to a block that dominates its source.
        m_loopOf.assign(size_t(m_n), -1);
        for (int u = 0; u < m_n; ++u) {
            for (int h : m_succ[size_t(u)]) {
                if (m_rpo[size_t(h)] > m_rpo[size_t(u)] || !dominates(h, u))
                    continue;
                if (m_loopOf[size_t(h)] < 0) {
                    m_loopOf[size_t(h)] = int(m_loops.size());
                    m_loops.push_back(Loop{h, std::vector<char>(size_t(m_n), 0), -1});
                    m_loops.back().body[size_t(h)] = 1;
                }
                std::vector<char> &body = m_loops[size_t(m_loopOf[size_t(h)])].body;
                std::vector<int> work;
                if (!body[size_t(u)]) {
                    body[size_t(u)] = 1;
                    work.push_back(u);
                }
                while (!work.empty()) {
                    const int v = work.back();
                    work.pop_back();
                    for (int p : preds[size_t(v)])
                        if (!body[size_t(p)]) {
                            body[size_t(p)] = 1;
                            work.push_back(p);
                        }
                }
            }
        }
        for (Loop &l : m_loops)
            l.follow = chooseFollow(l);
    }

    bool dominates(int a, int b) const
    {
        for (int v = b;; v = m_idom[size_t(v)]) {
            if (v == a)
                return true;
            if (v == 0 || v < 0)
                return a == 0 && v == 0;
        }
    }

    struct Loop {
        int header;
        std::vector<char> body; // nodes of the natural loop
        int follow;             // block after the loop; -1 none; -2 the loop has no single one
    };

    // The block after a loop: of the blocks its lines leave to, the one the others lead to.
    // Exits whose code never meets another exit's code are written inside the loop instead.
    int chooseFollow(const Loop &l) const
    {
        std::vector<int> targets;
        for (int v = 0; v < m_n; ++v) {
            if (!l.body[size_t(v)])
                continue;
            for (int t : m_succ[size_t(v)])
                if (!l.body[size_t(t)] && std::find(targets.begin(), targets.end(), t) == targets.end())
                    targets.push_back(t);
        }
        if (targets.empty())
            return -1;
        if (targets.size() == 1)
            return targets.front();
        // The blocks each exit reaches without coming back into the loop.
        std::vector<std::vector<char>> reach;
        std::vector<int> count(size_t(m_n), 0);
        std::vector<int> sizes;
        for (int t : targets) {
            std::vector<char> r(size_t(m_n), 0);
            std::vector<int> work{t};
            r[size_t(t)] = 1;
            int size = 0;
            while (!work.empty()) {
                const int v = work.back();
                work.pop_back();
                ++size;
                ++count[size_t(v)];
                for (int w : m_succ[size_t(v)])
                    if (!l.body[size_t(w)] && !r[size_t(w)]) {
                        r[size_t(w)] = 1;
                        work.push_back(w);
                    }
            }
            reach.push_back(std::move(r));
            sizes.push_back(size);
        }
        std::vector<size_t> shared;
        for (size_t i = 0; i < targets.size(); ++i) {
            bool meets = false;
            for (int v = 0; v < m_n && !meets; ++v)
                meets = reach[i][size_t(v)] && count[size_t(v)] > 1;
            if (meets)
                shared.push_back(i);
        }
        if (shared.empty()) {
            // All exits end on their own: the largest goes after the loop.
            const size_t best = size_t(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
            return targets[best];
        }
        for (size_t i : shared) {
            bool all = true;
            for (size_t j : shared)
                all = all && reach[j][size_t(targets[i])];
            if (all)
                return targets[i];
        }
        return -2;
    }

    // ---- the walk -------------------------------------------------------------------------------

    void mark(int v)
    {
        if (m_visited[size_t(v)])
            throw Unstructured();
        m_visited[size_t(v)] = 1;
        m_trail.push_back(v);
    }

    void rollback(size_t to)
    {
        while (m_trail.size() > to) {
            m_visited[size_t(m_trail.back())] = 0;
            m_trail.pop_back();
        }
    }

    static CodeNode node(CodeNode::Kind kind, int block = -1)
    {
        CodeNode n;
        n.kind = kind;
        n.block = block;
        return n;
    }

    static CodeNode dead(int block, int route)
    {
        CodeNode n = node(CodeNode::Kind::Dead, block);
        n.route = route;
        return n;
    }

    bool isBoundary(int v, int stop, const Ctx *ctx) const
    {
        return v == stop || (ctx && (v == ctx->header || v == ctx->follow));
    }

    // The statements from block n until the flow reaches stop (reached is then set), or leaves by
    // a jump or an end. headerEntry: n is the first block of the innermost loop, written now.
    // When a later part does not nest, the part from the latest statement that can begin a loop
    // over block numbers is written as one; the statements before it stay as they are.
    CodeBody seq(int n, int stop, const Ctx *ctx, bool headerEntry, bool &reached)
    {
        CodeBody out;
        std::vector<Restart> restarts;
        const size_t start = m_trail.size();
        try {
            walk(n, stop, ctx, headerEntry, reached, out, restarts);
            return out;
        } catch (const Unstructured &) {
            for (size_t k = restarts.size(); k-- > 0;) {
                if (k == 0 && headerEntry)
                    break; // the loop as a whole is the enclosing body's business
                rollback(restarts[k].trail);
                out.resize(restarts[k].out);
                try {
                    bool r = false;
                    out.push_back(dispatch(restarts[k].node, stop, ctx, r));
                    reached = r;
                    return out;
                } catch (const Unstructured &) {
                }
            }
            rollback(start);
            throw;
        }
    }

    struct Restart {
        size_t out;   // statements written before it
        size_t trail; // marks made before it
        int node;     // its first block
    };

    void walk(int n, int stop, const Ctx *ctx, bool headerEntry, bool &reached, CodeBody &out,
              std::vector<Restart> &restarts)
    {
        bool first = true;
        for (;;) {
            if (n == stop) {
                reached = true;
                return;
            }
            const bool entry = first && headerEntry;
            first = false;
            if (ctx && !entry) {
                if (n == ctx->header) {
                    out.push_back(node(CodeNode::Kind::Continue));
                    return;
                }
                if (n == ctx->follow) {
                    out.push_back(node(CodeNode::Kind::Break));
                    return;
                }
            }
            restarts.push_back(Restart{out.size(), m_trail.size(), n});
            if (m_loopOf[size_t(n)] >= 0 && !entry) {
                const int follow = m_loops[size_t(m_loopOf[size_t(n)])].follow;
                if (follow == -2)
                    throw Unstructured();
                const Ctx inner{n, follow, ctx};
                bool innerReached = false;
                CodeBody body = seq(n, -1, &inner, true, innerReached);
                out.push_back(makeLoop(std::move(body)));
                if (follow < 0)
                    return;
                n = follow;
                continue;
            }
            mark(n);
            const FlowNode &fn = m_g.node(n);
            if (ActionTable::isDecision(fn.kind)) {
                const int next = decision(n, stop, ctx, out, reached);
                if (next < 0)
                    return;
                n = next;
                continue;
            }
            out.push_back(node(CodeNode::Kind::Step, n));
            if (CodeStructure::endsFlow(m_g, n))
                return;
            const FlowEdge &e = fn.route[FlowGraph::Any];
            if (e.kind != FlowEdge::Kind::Node) {
                out.push_back(dead(n, FlowGraph::Any));
                return;
            }
            n = e.target;
        }
    }

    // Writes the If of decision d into out; returns the block the body goes on with (-1: none).
    int decision(int d, int stop, const Ctx *ctx, CodeBody &out, bool &reached)
    {
        const int y = target(d, FlowGraph::Yes);
        const int no = target(d, FlowGraph::No);

        JoinInfo join = findJoin(y, no, stop, ctx);
        int j = join.node;
        if (j >= 0 && (j != stop && (isBoundary(j, stop, ctx) || m_visited[size_t(j)])))
            j = -1;

        auto branch = [&](int route, int target, int until, bool &branchReached) -> CodeBody {
            if (target < 0)
                return {dead(d, route)};
            return seq(target, until, ctx, false, branchReached);
        };

        CodeNode ifNode = node(CodeNode::Kind::If, d);
        ifNode.test = m_test[size_t(d)];
        if (j >= 0) {
            bool ry = false;
            bool rn = false;
            ifNode.bodies.push_back(branch(FlowGraph::Yes, y, j, ry));
            ifNode.bodies.push_back(branch(FlowGraph::No, no, j, rn));
            out.push_back(std::move(ifNode));
            if (!ry && !rn)
                return -1;
            return j;
        }

        // No common block: one branch goes inside the if and never falls out of it; the other
        // goes on after it. The branch that reaches the end of this body must be the outer one.
        bool yesInside;
        if (y < 0 || no < 0)
            yesInside = y < 0;
        else if (join.reachesStop[0] != join.reachesStop[1])
            yesInside = !join.reachesStop[0];
        else if (isBoundary(y, stop, ctx) != isBoundary(no, stop, ctx))
            yesInside = isBoundary(y, stop, ctx) && y != stop;
        else
            yesInside = join.size[0] <= join.size[1];
        const int innerRoute = yesInside ? FlowGraph::Yes : FlowGraph::No;
        const int innerTarget = yesInside ? y : no;
        bool innerReached = false;
        CodeBody inner = branch(innerRoute, innerTarget, stop, innerReached);
        if (innerReached)
            throw Unstructured();
        ifNode.bodies.push_back(yesInside ? std::move(inner) : CodeBody());
        ifNode.bodies.push_back(yesInside ? CodeBody() : std::move(inner));
        out.push_back(std::move(ifNode));
        const int outerTarget = yesInside ? no : y;
        const int outerRoute = yesInside ? FlowGraph::No : FlowGraph::Yes;
        if (outerTarget < 0) {
            out.push_back(dead(d, outerRoute));
            return -1;
        }
        if (outerTarget == stop) {
            reached = true;
            return -1;
        }
        return outerTarget;
    }

    struct JoinInfo {
        int node = -1;                       // first block both branches reach (RPO order)
        bool reachesStop[2] = {false, false}; // per branch (Yes, No)
        int size[2] = {0, 0};                // blocks seen per branch (capped)
    };

    // The first block, in reverse postorder, that both branches reach along forward lines,
    // without passing the boundaries of the current body.
    JoinInfo findJoin(int y, int no, int stop, const Ctx *ctx)
    {
        JoinInfo info;
        if (y < 0 || no < 0)
            return info;
        if (y == no) {
            info.node = y;
            return info;
        }
        using Item = std::pair<int, int>; // (rpo, node)
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
        std::vector<int> touched;
        auto add = [&](int v, int side) {
            if (m_tag.size() < size_t(m_n))
                m_tag.assign(size_t(m_n), 0);
            if (m_tag[size_t(v)] == 0) {
                touched.push_back(v);
                heap.push({m_rpo[size_t(v)], v});
            }
            m_tag[size_t(v)] |= side;
        };
        add(y, 1);
        add(no, 2);
        while (!heap.empty()) {
            const int v = heap.top().second;
            heap.pop();
            const int tag = m_tag[size_t(v)];
            if (tag == 3) {
                info.node = v;
                break;
            }
            for (int s = 0; s < 2; ++s)
                if (tag & (1 << s))
                    info.size[s] = std::min(info.size[s] + 1, kBranchSizeLimit);
            if (v == stop) {
                info.reachesStop[tag == 1 ? 0 : 1] = true;
                continue;
            }
            if (isBoundary(v, stop, ctx) || m_visited[size_t(v)])
                continue;
            for (int w : m_succ[size_t(v)])
                if (m_rpo[size_t(w)] > m_rpo[size_t(v)])
                    add(w, tag);
        }
        for (int v : touched)
            m_tag[size_t(v)] = 0;
        return info;
    }

    // A loop around body; a body that begins with its own exit test becomes a while loop (line
    // junctions before the test do nothing and move in front of it).
    CodeNode makeLoop(CodeBody body)
    {
        if (!body.empty() && body.back().kind == CodeNode::Kind::Continue)
            body.pop_back();
        CodeNode loop = node(CodeNode::Kind::Loop);
        size_t t = 0;
        while (t < body.size() && body[t].kind == CodeNode::Kind::Step
               && m_g.node(body[t].block).kind == ActionKind::Intersection)
            ++t;
        CodeBody before(body.begin(), body.begin() + long(t));
        if (t < body.size() && body[t].kind == CodeNode::Kind::If) {
            const CodeNode &test = body[t];
            auto isBreak = [](const CodeBody &b) { return b.size() == 1 && b[0].kind == CodeNode::Kind::Break; };
            const bool breakOnYes = isBreak(test.bodies[0]) && test.bodies[1].empty();
            const bool breakOnNo = isBreak(test.bodies[1]) && test.bodies[0].empty();
            if (breakOnYes || breakOnNo) {
                loop.kind = CodeNode::Kind::While;
                loop.block = test.block;
                loop.test = test.test;
                loop.whileYes = breakOnNo;
                body.erase(body.begin(), body.begin() + long(t) + 1);
                loop.bodies.push_back(std::move(body));
                loop.bodies.push_back(std::move(before));
                return loop;
            }
        }
        loop.bodies.push_back(std::move(body));
        return loop;
    }

    // A loop over block numbers for every block reachable from entry up to the boundaries of the
    // current body; the boundaries it reaches are its exits.
    CodeNode dispatch(int entry, int stop, const Ctx *ctx, bool &reached)
    {
        std::vector<int> region;
        std::vector<int> exits;
        std::vector<char> in(size_t(m_n), 0);
        std::vector<int> work{entry};
        in[size_t(entry)] = 1;
        while (!work.empty()) {
            const int v = work.back();
            work.pop_back();
            region.push_back(v);
            for (int w : m_succ[size_t(v)]) {
                if (isBoundary(w, stop, ctx)) {
                    if (std::find(exits.begin(), exits.end(), w) == exits.end())
                        exits.push_back(w);
                } else if (!in[size_t(w)]) {
                    in[size_t(w)] = 1;
                    work.push_back(w);
                }
            }
        }
        for (int v : region)
            mark(v);
        std::sort(region.begin(), region.end());
        region.erase(std::find(region.begin(), region.end(), entry));
        region.insert(region.begin(), entry);

        CodeNode d = node(CodeNode::Kind::Dispatch, entry);
        auto transfer = [&](int from, int route) -> CodeNode {
            const FlowEdge &e = m_g.node(from).route[route];
            const int to = route == FlowGraph::Any ? (e.kind == FlowEdge::Kind::Node ? e.target : -1) : target(from, route);
            if (to < 0)
                return dead(from, route);
            return node(isBoundary(to, stop, ctx) ? CodeNode::Kind::Leave : CodeNode::Kind::Goto, to);
        };
        for (int v : region) {
            CodeBody body;
            const FlowNode &fn = m_g.node(v);
            if (ActionTable::isDecision(fn.kind)) {
                CodeNode test = node(CodeNode::Kind::If, v);
                test.test = m_test[size_t(v)];
                test.bodies.push_back({transfer(v, FlowGraph::Yes)});
                test.bodies.push_back({transfer(v, FlowGraph::No)});
                body.push_back(std::move(test));
            } else {
                body.push_back(node(CodeNode::Kind::Step, v));
                if (!CodeStructure::endsFlow(m_g, v))
                    body.push_back(transfer(v, FlowGraph::Any));
            }
            d.cases.push_back(v);
            d.bodies.push_back(std::move(body));
        }
        for (int x : exits) {
            CodeNode::Exit how = CodeNode::Exit::FallThrough;
            if (x == stop)
                reached = true;
            else if (ctx && x == ctx->header)
                how = CodeNode::Exit::Continue;
            else
                how = CodeNode::Exit::Break;
            d.exits.push_back({x, how});
        }
        return d;
    }

    const FlowGraph &m_g;
    int m_n;
    std::vector<std::vector<int>> m_succ; // successors per node
    std::vector<int> m_rpo;               // reverse postorder number per node
    std::vector<int> m_idom;              // immediate dominator per node
    std::vector<Loop> m_loops;            // natural loops
    std::vector<int> m_loopOf;            // loop index per header node, -1 elsewhere
    std::vector<char> m_visited;          // written already
    std::vector<int> m_trail;             // order of the marks, for rolling back
    std::vector<int> m_tag;               // scratch of findJoin: which branches reached a node
    std::vector<int> m_yes, m_no;         // per decision: where "Ναι" / "Όχι" lead (its chain's, joined)
    std::vector<CodeTest> m_test;         // per decision: what it tests (its chain, joined)
    std::vector<char> m_absorbed;         // decisions folded into the joined test of another
};

} // namespace

bool CodeStructure::endsFlow(const FlowGraph &graph, int node)
{
    const FlowNode &n = graph.node(node);
    if (FlowGraph::isTerminal(n))
        return true;
    // A chart call whose block has no next block reports it and ends the run.
    return n.kind == ActionKind::Function && !n.builtin && n.route[FlowGraph::Any].kind != FlowEdge::Kind::Node;
}

CodeBody CodeStructure::build(const FlowGraph &graph, bool joinTests)
{
    return Structurer(graph, joinTests).run();
}

CodeTest CodeTest::decision(int block)
{
    CodeTest t;
    t.block = block;
    return t;
}

CodeTest CodeTest::join(Kind kind, CodeTest a, CodeTest b)
{
    // a ΚΑΙ (b ΚΑΙ c) asks what (a ΚΑΙ b) ΚΑΙ c asks, in the same order: written without brackets.
    if (b.kind == kind) {
        CodeTest left = join(kind, std::move(a), std::move(b.args[0]));
        return join(kind, std::move(left), std::move(b.args[1]));
    }
    CodeTest t;
    t.kind = kind;
    t.args.push_back(std::move(a));
    t.args.push_back(std::move(b));
    return t;
}

CodeTest CodeTest::negation(CodeTest a)
{
    // ΟΧΙ goes down to the decisions (De Morgan), where the program writes it.
    if (a.kind == Kind::Not)
        return std::move(a.args[0]);
    if (a.kind == Kind::And || a.kind == Kind::Or)
        return join(a.kind == Kind::And ? Kind::Or : Kind::And, negation(std::move(a.args[0])),
                    negation(std::move(a.args[1])));
    CodeTest t;
    t.kind = Kind::Not;
    t.args.push_back(std::move(a));
    return t;
}

int CodeTest::negations() const
{
    int n = kind == Kind::Not ? 1 : 0;
    for (const CodeTest &a : args)
        n += a.negations();
    return n;
}

std::vector<int> CodeTest::blocks() const
{
    if (kind == Kind::Decision)
        return {block};
    std::vector<int> out;
    for (const CodeTest &a : args)
        for (int b : a.blocks())
            out.push_back(b);
    return out;
}

} // namespace brenvo
