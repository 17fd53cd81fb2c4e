// Canvas scene.
#include "editor/chartscene.h"

#include "editor/blockitem.h"
#include "editor/errormarkeritem.h"
#include "editor/selectoritem.h"
#include "model/cblock.h"
#include "project/document.h"
#include "services/fonts.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

#include <utility>

namespace brenvo {

ChartScene::ChartScene(Document &doc, QObject *parent)
    : QGraphicsScene(parent)
    , m_doc(doc)
    , m_captionFont(Fonts::blockCaption())
    , m_captionMetrics(m_captionFont)
    , m_labelFont(Fonts::lineLabel())
    , m_labelLayout(m_labelFont)
    , m_selector(new SelectorItem)
{
    // Items move all the time while blocks are dragged; a linear list serves that best.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    setBackgroundBrush(canvasColour());
    m_selector->setZValue(kSelectorZ);
    addItem(m_selector);
    m_errorMarker = new ErrorMarkerItem;
    m_errorMarker->setZValue(kSelectorZ);
    addItem(m_errorMarker);

    const Block_Collection &blocks = doc.theBlockCollection;
    const Line_Collection &lines = doc.theLineCollection;
    connect(&blocks, &Block_Collection::blockAdded, this, &ChartScene::onBlockAdded);
    connect(&blocks, &Block_Collection::blockChanged, this, &ChartScene::onBlockChanged);
    connect(&blocks, &Block_Collection::blockAboutToBeRemoved, this, &ChartScene::onBlockAboutToBeRemoved);
    connect(&blocks, &Block_Collection::cleared, this, &ChartScene::onBlocksCleared);
    connect(&lines, &Line_Collection::lineAdded, this, &ChartScene::onLineAdded);
    connect(&lines, &Line_Collection::lineChanged, this, &ChartScene::onLineChanged);
    connect(&lines, &Line_Collection::lineAboutToBeRemoved, this, &ChartScene::onLineAboutToBeRemoved);
    connect(&lines, &Line_Collection::cleared, this, &ChartScene::onLinesCleared);
    connect(&doc.chart(), &Chart::contentsReplaced, this, &ChartScene::onContentsReplaced);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &ChartScene::rebuild);

    for (cBlock *b : blocks.blocks())
        onBlockAdded(b);
    for (cLine *l : lines.lines())
        onLineAdded(l);
}

ChartScene::~ChartScene()
{
    // Items must not paint blocks or lines after this.
    disconnect(&m_doc.theBlockCollection, nullptr, this, nullptr);
    disconnect(&m_doc.theLineCollection, nullptr, this, nullptr);
    disconnect(&m_doc.chart(), nullptr, this, nullptr);
    clear();
    m_selector = nullptr;
    m_errorMarker = nullptr;
}

QColor ChartScene::canvasColour()
{
    return QGuiApplication::palette().color(QPalette::Window);
}

BlockItem *ChartScene::blockItem(int index) const
{
    return (index > 0 && size_t(index) < m_blocks.size()) ? m_blocks[size_t(index)] : nullptr;
}

void ChartScene::setBreakpointTags(const QSet<QString> &tags)
{
    if (tags == m_breakpointTags)
        return;
    const QSet<QString> old = std::exchange(m_breakpointTags, tags);
    updateMarked(old, m_breakpointTags);
}

void ChartScene::setBreakpointsShown(bool shown)
{
    if (shown == m_breakpointsShown)
        return;
    m_breakpointsShown = shown;
    updateMarked(m_breakpointTags, m_breakpointTags);
}

void ChartScene::updateMarked(const QSet<QString> &a, const QSet<QString> &b)
{
    if (a.isEmpty() && b.isEmpty())
        return;
    for (BlockItem *item : m_blocks) {
        if (!item || !item->block())
            continue;
        const QString tag = item->block()->TagID();
        if (a.contains(tag) || b.contains(tag))
            item->update();
    }
}

LinePartItem *ChartScene::linePart(int index, LinePart part) const
{
    if (index <= 0 || size_t(index) >= m_lines.size())
        return nullptr;
    return m_lines[size_t(index)].parts[size_t(part)];
}

void ChartScene::bringBlockToFront(int index)
{
    if (BlockItem *item = blockItem(index))
        item->setZValue(nextBlockZ());
}

void ChartScene::reportBadShape(int code)
{
    emit badShapePainted(code);
}

void ChartScene::retire(BlockItem *item)
{
    if (!item)
        return;
    item->detach();
    m_spareBlocks.push_back(item);
}

BlockItem *ChartScene::blockItemFor(cBlock *block)
{
    if (m_spareBlocks.empty()) {
        auto *item = new BlockItem(block);
        addItem(item);
        return item;
    }
    BlockItem *item = m_spareBlocks.back();
    m_spareBlocks.pop_back();
    item->attach(block);
    return item;
}

void ChartScene::clearAllIfEmpty()
{
    if (m_liveBlocks > 0 || m_liveLines > 0)
        return;
    // Nothing is mirrored any more: drop every item in one go, keeping the selection frame.
    removeItem(m_selector);
    removeItem(m_errorMarker);
    clear();
    addItem(m_selector);
    addItem(m_errorMarker);
    m_spareBlocks.clear();
    m_spareLines.clear();
    m_blocks.clear();
    m_lines.clear();
}

void ChartScene::grow(const QGraphicsItem *item)
{
    if (!item->isVisible() || m_contentStale)
        return;
    const QRectF r = item->sceneBoundingRect();
    if (r.isEmpty())
        return;
    const QRectF grown = m_content.isNull() ? r : m_content.united(r);
    if (grown != m_content) {
        m_content = grown;
        emit contentRectChanged();
    }
}

void ChartScene::markContentStale()
{
    if (!m_contentStale) {
        m_contentStale = true;
        emit contentRectChanged();
    }
}

QRectF ChartScene::contentRect() const
{
    if (m_contentStale) {
        QRectF r;
        for (const BlockItem *b : m_blocks)
            if (b && b->isVisible())
                r = r.isNull() ? b->sceneBoundingRect() : r.united(b->sceneBoundingRect());
        for (const LineItems &l : m_lines)
            for (const LinePartItem *p : l.parts)
                if (p && p->isVisible() && !p->boundingRect().isEmpty())
                    r = r.isNull() ? p->sceneBoundingRect() : r.united(p->sceneBoundingRect());
        m_content = r;
        m_contentStale = false;
    }
    return m_content;
}

void ChartScene::refreshContentRect()
{
    const QRectF before = contentRect();
    m_contentStale = true;
    if (contentRect() != before)
        emit contentRectChanged();
}

void ChartScene::onBlockAdded(cBlock *block)
{
    const int index = block->elementIndex();
    if (index <= 0)
        return; // no canvas element (Load GUI off)
    if (m_drawingHeld && m_rebuildPending)
        return; // a chart read while the drawing is held is drawn whole when the hold ends
    if (m_blocks.size() <= size_t(index))
        m_blocks.resize(size_t(index) + 1, nullptr);
    if (BlockItem *old = m_blocks[size_t(index)]) {
        retire(old);
        --m_liveBlocks;
    }
    BlockItem *item = blockItemFor(block);
    ++m_liveBlocks;
    item->setZValue(nextBlockZ());
    m_blocks[size_t(index)] = item;
    item->setPictureAllowed(m_blockPictures);
    item->sync();
    grow(item);
}

void ChartScene::onBlockChanged(cBlock *block)
{
    BlockItem *item = blockItem(block->elementIndex());
    if (!item || item->block() != block)
        return;
    item->sync();
    grow(item);
}

void ChartScene::onBlockAboutToBeRemoved(cBlock *block)
{
    const int index = block->elementIndex();
    BlockItem *item = blockItem(index);
    if (!item || item->block() != block)
        return;
    retire(item);
    m_blocks[size_t(index)] = nullptr;
    --m_liveBlocks;
    markContentStale();
}

void ChartScene::onBlocksCleared()
{
    for (BlockItem *&item : m_blocks) {
        if (item) {
            retire(item);
            --m_liveBlocks;
        }
        item = nullptr;
    }
    m_blocks.clear();
    clearAllIfEmpty();
    markContentStale();
    emit chartCleared();
}

void ChartScene::onLineAdded(cLine *line)
{
    const int index = line->elementIndex();
    if (index <= 0)
        return;
    if (m_drawingHeld && m_rebuildPending)
        return;
    if (m_lines.size() <= size_t(index))
        m_lines.resize(size_t(index) + 1);
    LineItems &slot = m_lines[size_t(index)];
    if (slot.line)
        --m_liveLines;
    releaseParts(slot);
    slot.line = line;
    ++m_liveLines;
    slot.arrowRevision = line->geometry().arrowRevision;
    // Stacking as the line is made: the line, then the arrow head (barb, barb, dot), and finally
    // the caption label.
    const LinePart order[] = {LinePart::Line, LinePart::Head, LinePart::Label};
    if (!m_spareLines.empty()) {
        slot.parts = m_spareLines.back();
        m_spareLines.pop_back();
    }
    for (LinePart part : order) {
        const qreal z = nextLineZ();
        if (part == LinePart::Label) {
            slot.labelZ = z;
            // Most lines have no caption: their label item is made when they get one.
            if (!slot.parts[size_t(part)] && line->sCaption().isEmpty())
                continue;
        }
        LinePartItem *item = showPart(slot, part, z);
        item->sync();
        grow(item);
    }
}

LinePartItem *ChartScene::showPart(LineItems &slot, LinePart part, qreal z)
{
    LinePartItem *&item = slot.parts[size_t(part)];
    if (item) {
        item->attach(slot.line);
    } else {
        item = new LinePartItem(slot.line, part);
        addItem(item);
    }
    item->setZValue(z);
    return item;
}

ChartScene::LineItems *ChartScene::mirrorOf(const cLine *line)
{
    const int index = line->elementIndex();
    if (index <= 0 || size_t(index) >= m_lines.size())
        return nullptr;
    LineItems &slot = m_lines[size_t(index)];
    return slot.line == line ? &slot : nullptr;
}

void ChartScene::releaseParts(LineItems &slot)
{
    if (!slot.parts[0])
        return; // no items yet
    for (LinePartItem *p : slot.parts)
        if (p)
            p->detach();
    m_spareLines.push_back(slot.parts);
    slot.parts = {};
}

void ChartScene::onLineChanged(cLine *line)
{
    LineItems *mirror = mirrorOf(line);
    if (!mirror)
        return; // not mirrored yet: lineAdded follows
    LineItems &slot = *mirror;
    if (slot.arrowRevision != line->geometry().arrowRevision) {
        // A redrawn arrow head comes to the front (barb, barb, dot).
        slot.arrowRevision = line->geometry().arrowRevision;
        slot.parts[size_t(LinePart::Head)]->setZValue(nextLineZ());
    }
    if (!slot.parts[size_t(LinePart::Label)] && !line->sCaption().isEmpty())
        showPart(slot, LinePart::Label, slot.labelZ);
    for (LinePartItem *p : slot.parts) {
        if (!p)
            continue;
        p->sync();
        grow(p);
    }
}

void ChartScene::onLineAboutToBeRemoved(cLine *line)
{
    LineItems *slot = mirrorOf(line);
    if (!slot)
        return;
    releaseParts(*slot);
    slot->line = nullptr;
    --m_liveLines;
    markContentStale();
}

void ChartScene::onLinesCleared()
{
    for (LineItems &slot : m_lines) {
        if (slot.line)
            --m_liveLines;
        releaseParts(slot);
        slot.line = nullptr;
    }
    m_lines.clear();
    clearAllIfEmpty();
    markContentStale();
    emit chartCleared();
}

void ChartScene::setViewScale(qreal scale)
{
    const bool pictures = scale > kDirectBlocksScale;
    if (pictures == m_blockPictures)
        return;
    m_blockPictures = pictures;
    for (BlockItem *item : m_blocks) {
        if (item)
            item->setPictureAllowed(pictures);
    }
}

void ChartScene::setRedrawPerFrame(bool on)
{
    m_redrawPerFrame = on;
    if (!on && m_rebuildPending && !m_drawingHeld)
        rebuild();
}

void ChartScene::holdDrawing(bool on)
{
    if (m_drawingHeld == on)
        return;
    m_drawingHeld = on;
    if (on)
        m_frameTimer.stop();
    else if (m_rebuildPending)
        rebuild();
}

void ChartScene::onContentsReplaced(bool sameContents)
{
    if (sameContents)
        return; // the very blocks and lines mirrored now
    // The blocks mirrored now are kept aside or destroyed: no item may paint them any more.
    // (With a drawing pending only a load that read its file can have mirrored anything.)
    if (!m_rebuildPending || m_liveBlocks > 0 || m_liveLines > 0) {
        onBlocksCleared();
        onLinesCleared();
    }
    if (!m_redrawPerFrame && !m_drawingHeld) {
        rebuild();
        return;
    }
    if (!m_rebuildPending) {
        m_rebuildPending = true;
        if (!m_drawingHeld)
            m_frameTimer.start(m_frameMs);
    }
}

void ChartScene::rebuild()
{
    m_frameTimer.stop();
    const bool atFrame = m_rebuildPending;
    if (m_rebuildPending) {
        m_rebuildPending = false;
        // Loads that read their file meanwhile mirrored themselves block by block.
        onBlocksCleared();
        onLinesCleared();
    }
    for (cBlock *b : m_doc.theBlockCollection.blocks())
        onBlockAdded(b);
    for (cLine *l : m_doc.theLineCollection.lines())
        onLineAdded(l);
    if (atFrame)
        emit frameDrawn();
}

} // namespace brenvo
