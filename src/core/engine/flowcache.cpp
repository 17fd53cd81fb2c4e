// Chart cache of the interpreter.
#include "engine/flowcache.h"

#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "project/chartcache.h"
#include "project/document.h"

namespace brenvo {

namespace {

// Remembers what was worked out about a chart's blocks and lines, so that repeated steps follow
// stored pointers instead of searching again. Entries fill lazily: a block gets a node on first
// use, and a route is resolved once through an index of lines by source tag. When the collections'
// revisions differ, the learnt data is set aside under its serial or dropped, and data for the
// chart now loaded is brought back. Callers must validate before using node pointers they held
// earlier.
bool beginsWithQuote(const QString &s)
{
    return !s.isEmpty() && s.front() == u'"';
}

} // namespace

// Either parameter alone is enough: A.B in one of them qualifies, while "A.B" with its opening
// quotation mark does not.
bool FlowCache::isObjectCommand(const cBlock &b)
{
    return (!beginsWithQuote(b.zParam1) && b.zParam1.contains(QLatin1Char('.')))
        || (!beginsWithQuote(b.zParam2) && b.zParam2.contains(QLatin1Char('.')));
}

FlowCache::FlowCache(const Document &doc)
    : m_blocks(doc.theBlockCollection)
    , m_lines(doc.theLineCollection)
    , m_charts(doc.chartCache())
{
}

QString FlowCache::routeCaption(int route)
{
    switch (route) {
    case Yes:
        return QStringLiteral("Ναι");
    case No:
        return QStringLiteral("Όχι");
    default:
        return QString();
    }
}

void FlowCache::markFilled()
{
    m_blockRevision = m_blocks.revision();
    m_lineRevision = m_lines.revision();
    m_filled = true;
    ++m_generation;
}

void FlowCache::invalidate()
{
    // Blocks edited in place may leave the revisions unchanged, so both the current entries and
    // those kept aside are discarded.
    m_now = Learnt();
    m_kept.clear();
    m_serial = m_charts.liveSerial();
    markFilled();
}

void FlowCache::chartReplaced()
{
    const quint64 serial = m_charts.liveSerial();
    // The same serial is the very same blocks and lines, unchanged: what was learnt holds.
    if (serial == 0 || serial != m_serial) {
        // Serial 0 cannot identify a chart later, so its entries are not worth keeping.
        if (m_serial != 0 && m_filled) {
            if (m_kept.size() >= kMaxKept)
                m_kept.clear();
            // Moving the map leaves its nodes at their addresses, so the next pointers between
            // entries survive being put aside and brought back.
            m_kept[m_serial] = std::move(m_now);
        }
        m_now = Learnt();
        if (serial != 0) {
            const auto it = m_kept.find(serial);
            if (it != m_kept.end()) {
                m_now = std::move(it->second);
                m_kept.erase(it);
            }
        }
        m_serial = serial;
    }
    markFilled();
}

FlowCache::Node *FlowCache::node(cBlock *block)
{
    auto it = m_now.nodes.find(block);
    if (it != m_now.nodes.end())
        return &it->second;
    Node &n = m_now.nodes[block];
    n.block = block;
    n.kind = ActionTable::kindOf(block->zAction);
    n.objectCommand = n.kind == ActionKind::Definition && isObjectCommand(*block);
    return &n;
}

const std::vector<const cLine *> *FlowCache::outgoing(const QString &tag)
{
    if (!m_now.outgoingBuilt) {
        // Appending in collection order matters, because nextBlock takes the first matching line.
        for (const cLine *line : m_lines.lines())
            m_now.outgoing[line->sFrom()].push_back(line);
        m_now.outgoingBuilt = true;
    }
    const auto it = m_now.outgoing.constFind(tag);
    return it == m_now.outgoing.constEnd() ? nullptr : &it.value();
}

cBlock *FlowCache::nextBlock(const cBlock *block, const QString &caption, bool &connected)
{
    connected = false;
    const std::vector<const cLine *> *lines = outgoing(block->TagID());
    if (!lines)
        return nullptr;
    for (const cLine *line : *lines) {
        if (caption.isEmpty() || line->sCaption().compare(caption, Qt::CaseInsensitive) == 0) {
            connected = true;
            // The target may be null here while connected is true: a line exists but its tag names
            // no block.
            return m_blocks.item(line->sTo());
        }
    }
    return nullptr;
}

cBlock *FlowCache::startBlock()
{
    validate();
    // Only a found block is remembered; without one, each call searches again.
    if (!m_now.start) {
        for (cBlock *b : m_blocks.blocks()) {
            if (b->zAction == QLatin1String("START")) {
                m_now.start = b;
                break;
            }
        }
    }
    return m_now.start;
}

FlowCache::Node *FlowCache::lookUpNext(Node *n, int route, bool &connected)
{
    if (n->state[route] == Node::Next::NotConnected) {
        connected = false;
        return nullptr;
    }
    cBlock *target = nextBlock(n->block, routeCaption(route), connected);
    // node() may add an entry; entries never move, so n stays valid.
    Node *t = target ? node(target) : nullptr;
    n->state[route] = connected ? Node::Next::Found : Node::Next::NotConnected;
    n->next[route] = t;
    return t;
}

} // namespace brenvo
