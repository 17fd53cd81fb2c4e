// Run error marker.
#include "editor/runerrormarker.h"

#include "editor/blockitem.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/errormarkeritem.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "project/document.h"
#include "run/runcontroller.h"

namespace brenvo {

// Rings the block at which a run failed and hides the ring once it no longer applies. mark()
// answers the failure signal, remembers the block and places the scene's marker around it; clear()
// answers a new run, an edit, and the loss of the block or chart contents. m_block is a plain
// pointer, so the removal signals have to reset it before it can dangle.
RunErrorMarker::RunErrorMarker(ChartScene &scene, CanvasView &canvas, RunController &run, Document &doc,
                               QObject *parent)
    : QObject(parent)
    , m_scene(&scene)
    , m_canvas(&canvas)
{
    setObjectName(QStringLiteral("runErrorMarker"));
    connect(&run, &RunController::failedAt, this, &RunErrorMarker::mark);
    connect(&run, &RunController::runBegan, this, &RunErrorMarker::clear);
    // Every edit is a step of the history; loading another chart empties it.
    connect(&doc, &Document::historyChanged, this, &RunErrorMarker::clear);
    connect(&doc.theBlockCollection, &Block_Collection::blockAboutToBeRemoved, this, [this](cBlock *b) {
        if (b == m_block)
            clear();
    });
    connect(&doc.theBlockCollection, &Block_Collection::cleared, this, &RunErrorMarker::clear);
    // The end of a run that failed in a called chart gives the editor its own chart back.
    connect(&doc.chart(), &Chart::contentsReplaced, this, [this](bool same) {
        // The ring stays when the signal reports the contents as the same.
        if (!same)
            clear();
    });
}

void RunErrorMarker::mark(const cBlock *block)
{
    // Everything needed is checked before m_block changes, so a call that cannot be shown leaves
    // an earlier mark as it was.
    ErrorMarkerItem *ring = m_scene ? m_scene->errorMarker() : nullptr;
    if (!block || !block->hasElement() || !ring || !m_canvas)
        return;
    m_block = block;
    ring->ring(QRectF(BlockItem::displayCoordinate(block->shapeLeft()), BlockItem::displayCoordinate(block->shapeTop()),
                      block->shapeWidth(), block->shapeHeight()));
    m_canvas->ensureVisible(ring->frame(), CanvasView::kMargin, CanvasView::kMargin);
}

void RunErrorMarker::clear()
{
    // Reset even when the scene is already gone, so markedBlock() does not return an outdated
    // block.
    m_block = nullptr;
    if (ErrorMarkerItem *ring = m_scene ? m_scene->errorMarker() : nullptr)
        ring->setVisible(false);
}

} // namespace brenvo
