// Chart cache of the interpreter.
#include "engine/flowcache.h"

#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "model/line_collection.h"
#include "project/document.h"

namespace brenvo {

namespace {

bool beginsWithQuote(const QString &s)
{
    return !s.isEmpty() && s.front() == u'"';
}

} // namespace

bool FlowCache::isObjectCommand(const cBlock &b)
{
    return (!beginsWithQuote(b.zParam1) && b.zParam1.contains(QLatin1Char('.')))
        || (!beginsWithQuote(b.zParam2) && b.zParam2.contains(QLatin1Char('.')));
}

FlowCache::FlowCache(const Document &doc)
    : m_blocks(doc.theBlockCollection)
    , m_lines(doc.theLineCollection)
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

void FlowCache::invalidate()
{
    m_nodes.clear();
    m_outgoing.clear();
    m_outgoingBuilt = false;
    m_blockRevision = m_blocks.revision();
    m_lineRevision = m_lines.revision();
    m_filled = true;
    ++m_generation;
}

FlowCache::Node *FlowCache::node(cBlock *block)
{
    auto it = m_nodes.find(block);
    if (it != m_nodes.end())
        return &it->second;
    Node &n = m_nodes[block];
    n.block = block;
    n.kind = ActionTable::kindOf(block->zAction);
    n.objectCommand = n.kind == ActionKind::Definition && isObjectCommand(*block);
    return &n;
}

const std::vector<const cLine *> *FlowCache::outgoing(const QString &tag)
{
    if (!m_outgoingBuilt) {
        for (const cLine *line : m_lines.lines())
            m_outgoing[line->sFrom()].push_back(line);
        m_outgoingBuilt = true;
    }
    const auto it = m_outgoing.constFind(tag);
    return it == m_outgoing.constEnd() ? nullptr : &it.value();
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
            return m_blocks.item(line->sTo());
        }
    }
    return nullptr;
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
