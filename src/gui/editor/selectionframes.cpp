// Selection frames.
#include "editor/selectionframes.h"

#include "editor/blockitem.h"
#include "editor/bulkrepaint.h"
#include "editor/chartscene.h"
#include "editor/overlaylayer.h"
#include "editor/selectionset.h"
#include "editor/selectoritem.h"
#include "project/document.h"

#include <QTimer>

namespace brenvo {

SelectionFrames::SelectionFrames(ChartScene &scene, Document &doc, SelectionSet &selection, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_doc(doc)
    , m_selection(selection)
{
    connect(&selection, &SelectionSet::changed, this, &SelectionFrames::scheduleUpdate);
    connect(&doc, &Document::selectionChanged, this, &SelectionFrames::scheduleUpdate);
    connect(&doc.theBlockCollection, &Block_Collection::blockChanged, this, &SelectionFrames::follow);
    // Frames of blocks that go must not linger until the queued update.
    connect(&doc.theBlockCollection, &Block_Collection::blockAboutToBeRemoved, this, [this](cBlock *block) {
        if (SelectorItem *frame = m_frames.value(block->elementIndex(), nullptr))
            frame->setVisible(false);
    });
}

SelectionFrames::~SelectionFrames()
{
    // The frames are the layer's children; a scene that went first took the layer with it.
    delete m_layer.data();
}

QRectF SelectionFrames::frameRect(const cBlock &block)
{
    return QRectF(BlockItem::displayCoordinate(block.shapeLeft()) - 2, BlockItem::displayCoordinate(block.shapeTop()) - 2,
                  block.shapeWidth() + 5, block.shapeHeight() + 5);
}

int SelectionFrames::shownCount() const
{
    int n = 0;
    for (const SelectorItem *frame : m_frames)
        n += frame->isVisible() ? 1 : 0;
    return n;
}

void SelectionFrames::scheduleUpdate()
{
    // Many changes come in a row (a paste, an undo of one): one update after them.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, &SelectionFrames::update);
}

void SelectionFrames::update()
{
    m_updateQueued = false;
    const int selected = m_doc.iSelected();
    int changed = 0;
    // Drop the frames of blocks no longer selected together.
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        const int element = it.key();
        if (m_selection.count() > 1 && m_selection.contains(element) && element != selected
            && m_doc.theBlockCollection.blockAtElement(element)) {
            ++it;
            continue;
        }
        it.value()->setVisible(false);
        m_spare.push_back(it.value());
        it = m_frames.erase(it);
        ++changed;
    }
    if (m_selection.count() > 1 && !m_layer) {
        m_layer = new OverlayLayer;
        m_layer->setZValue(m_scene.selector()->zValue());
        m_scene.addItem(m_layer);
        // Emptying the scene (loading a chart) deletes the layer and the frames in it.
        connect(m_layer, &QObject::destroyed, this, [this] {
            m_frames.clear();
            m_spare.clear();
        });
    }
    for (int element : m_selection.elements()) {
        if (m_selection.count() <= 1 || element == selected || m_frames.contains(element))
            continue;
        const cBlock *block = m_doc.theBlockCollection.blockAtElement(element);
        if (!block)
            continue;
        SelectorItem *frame = nullptr;
        if (m_spare.empty()) {
            frame = new SelectorItem;
            frame->setParentItem(m_layer);
        } else {
            frame = m_spare.back();
            m_spare.pop_back();
        }
        frame->setFrame(frameRect(*block));
        frame->setVisible(true);
        m_frames.insert(element, frame);
        ++changed;
    }
    if (m_bulk && changed > 0)
        m_bulk->note(changed);
}

void SelectionFrames::follow(cBlock *block)
{
    if (SelectorItem *frame = m_frames.value(block->elementIndex(), nullptr))
        frame->setFrame(frameRect(*block));
}

} // namespace brenvo
