// Coverage marks of the last self-check.
#include "editor/coveragemarker.h"

#include "editor/blockitem.h"
#include "editor/chartscene.h"
#include "editor/coveragemarkitem.h"
#include "editor/linepartitem.h"
#include "editor/overlaylayer.h"
#include "exercise/exercisechecker.h"
#include "exercise/exercisecommands.h"
#include "grading/coverage.h"
#include "grading/submissionresult.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "project/document.h"
#include "run/runcontroller.h"

namespace brenvo {

// m_stale works as a gate between these signals. A starting check opens it; a run, an edit, a
// cleared collection or replaced contents shuts it. If the chart is edited while a check runs,
// show finds m_stale true when the check finishes and draws nothing.
CoverageMarker::CoverageMarker(ChartScene &scene, RunController &run, Document &doc, ExerciseCommands &exercise,
                               QObject *parent)
    : QObject(parent)
    , m_doc(doc)
    , m_scene(&scene)
{
    setObjectName(QStringLiteral("coverageMarker"));
    connect(&exercise, &ExerciseCommands::checkStarted, this, [this] {
        clear(false);
    });
    connect(exercise.checker(), &ExerciseChecker::finished, this, &CoverageMarker::show);
    connect(&run, &RunController::runBegan, this, [this] { clear(true); });
    // Every edit is a step of the history; loading another chart empties it.
    connect(&doc, &Document::historyChanged, this, [this] { clear(true); });
    connect(&doc.theBlockCollection, &Block_Collection::cleared, this, [this] { clear(true); });
    // With same true, the marks and m_stale stay as they are.
    connect(&doc.chart(), &Chart::contentsReplaced, this, [this](bool same) {
        if (!same)
            clear(true);
    });
}

// Reads the marks back from the layer's children instead of keeping a second list. When the scene
// has deleted the layer, the QPointer is null and the result is empty.
std::vector<const CoverageMarkItem *> CoverageMarker::marks() const
{
    std::vector<const CoverageMarkItem *> out;
    if (m_layer)
        for (const QGraphicsItem *child : m_layer->childItems())
            if (child->type() == CoverageMarkItem::Type)
                out.push_back(static_cast<const CoverageMarkItem *>(child));
    return out;
}

void CoverageMarker::clear(bool stale)
{
    m_stale = stale;
    // Deleting the layer deletes its child marks and takes them off the scene. The QPointer then
    // becomes null, so a repeated clear deletes nullptr, which does nothing.
    delete m_layer.data();
}

void CoverageMarker::show(const SubmissionResult &result, bool cancelled)
{
    if (cancelled || m_stale || !m_scene || !result.coverage.known)
        return;
    // Marks of an earlier result go first, so two sets cannot pile up.
    delete m_layer.data();
    m_layer = new OverlayLayer;
    // Above the blocks, which the marks wash over.
    m_layer->setZValue(2e12);
    // The scene owns the layer from here on, and the layer owns the marks created below with it as
    // parent.
    m_scene->addItem(m_layer);
    const Block_Collection &blocks = m_doc.theBlockCollection;
    for (const Coverage::Block &c : result.coverage.blocks) {
        // Results name blocks by tag; a tag without a block or canvas element gets no mark.
        const cBlock *b = blocks.item(c.tag);
        if (!b || !b->hasElement())
            continue;
        auto *mark = new CoverageMarkItem(c.ran ? CoverageMarkItem::Kind::Ran : CoverageMarkItem::Kind::NotRun, c.tag,
                                          false, m_layer);
        mark->overBlock(QRectF(BlockItem::displayCoordinate(b->shapeLeft()), BlockItem::displayCoordinate(b->shapeTop()),
                               b->shapeWidth(), b->shapeHeight()),
                         b->Shape());
        mark->setToolTip(c.ran ? c.symbol : Coverage::notRunText(c.symbol));
    }
    // A branch is marked along its line, so one with no line, or a line not yet placed, is
    // skipped.
    for (const Coverage::Branch &b : result.coverage.untakenBranches()) {
        const cLine *line = Coverage::branchLine(m_doc.theLineCollection, b.block->tag, b.yes);
        if (!line || !line->geometry().placed)
            continue;
        const LineGeometry &g = line->geometry();
        // An empty rectangle tells overLine that there is no label to frame.
        const QRectF label = g.labelVisible && g.labelPlaced ? LinePartItem::labelRect(g) : QRectF();
        auto *branch = new CoverageMarkItem(CoverageMarkItem::Kind::Untaken, b.block->tag, b.yes, m_layer);
        branch->overLine(g.p1, g.p2, label);
        branch->setToolTip(Coverage::untakenText(b.yes, b.block->symbol));
    }
}

} // namespace brenvo
