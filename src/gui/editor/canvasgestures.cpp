// Canvas gestures.
#include "editor/canvasgestures.h"

#include "commands/moveblocks.h"
#include "commands/spliceblock.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "editor/linehighlightitem.h"
#include "editor/selectionset.h"
#include "editor/selectoritem.h"
#include "model/linehit.h"
#include "project/document.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <cmath>

namespace brenvo {

namespace {

// The colour of a line a drop would cut in two.
const QColor kDropColour(255, 140, 0, 170);

} // namespace

// Watching the viewport lets eventFilter() note modifiers and positions before the canvas handles
// the same mouse event. lineForPlacement(), blockDragged() and blockReleased() rely on those notes
// instead of asking for the keyboard state themselves.
CanvasGestures::CanvasGestures(frmMain &main, SelectionSet &selection, QObject *parent)
    : QObject(parent)
    , m_main(main)
    , m_canvas(*main.canvas())
    , m_doc(main.document())
    , m_selection(selection)
{
    m_canvas.viewport()->installEventFilter(this);
    // Moves without a button show the line a pending placement would go into.
    m_canvas.viewport()->setMouseTracking(true);
}

CanvasGestures::~CanvasGestures()
{
    // Null when no highlight was ever needed, and deleting null does nothing. Deleting the item
    // also takes it out of its scene.
    delete m_dropTarget.data();
}

double CanvasGestures::dropTolerance() const
{
    // In the view's pixels, whatever the view's scale.
    const double scale = std::sqrt(std::abs(m_canvas.transform().determinant()));
    return scale > 0 ? kDropDistance / scale : kDropDistance;
}

cLine *CanvasGestures::lineNear(const QPointF &canvasPos) const
{
    return LineHit::nearest(m_doc.theLineCollection, canvasPos, dropTolerance());
}

// Describes the line by position and both ends instead of by pointer, which is the form the splice
// command takes. A null line gives a default LineRef.
CanvasGestures::LineRef CanvasGestures::refOf(const Document &doc, const cLine *line)
{
    LineRef ref;
    if (!line)
        return ref;
    ref.position = doc.theLineCollection.positionOf(line);
    ref.from = line->sFrom();
    ref.to = line->sTo();
    return ref;
}

// The item is made when the first line has to be shown and reused afterwards; until then, a call
// with null costs nothing.
void CanvasGestures::showDropTarget(const cLine *line)
{
    if (!line && !m_dropTarget)
        return;
    if (!m_dropTarget) {
        m_dropTarget = new LineHighlightItem(kDropColour);
        m_canvas.scene()->addItem(m_dropTarget);
    }
    m_dropTarget->showOver(line);
}

int CanvasGestures::dropTargetElement() const
{
    return m_dropTarget ? m_dropTarget->lineElement() : 0;
}

CanvasGestures::LineRef CanvasGestures::lineForPlacement(const QPointF &canvasPos) const
{
    // The modifiers are those of the press that places the block: Shift held at that moment places
    // it without splicing, whatever is held later.
    if (m_pressModifiers & Qt::ShiftModifier)
        return LineRef();
    return refOf(m_doc, lineNear(canvasPos));
}

// Returns true only when the command was applied, and only then writes to the log.
bool CanvasGestures::spliceInto(const QString &tag, const LineRef &line)
{
    if (!line.isValid())
        return false;
    if (!m_doc.apply(std::make_unique<SpliceBlock>(tag, line.position, line.from, line.to)))
        return false;
    m_main.writeLog(QStringLiteral("Παρεμβολή αντικειμένου σε γραμμή"));
    return true;
}

void CanvasGestures::frameSelected()
{
    if (const cBlock *block = m_doc.theBlockCollection.blockAtElement(m_doc.iSelected()))
        m_main.setSelector(block);
    else
        m_main.scene()->selector()->setVisible(false);
}

// Settles what this drag will be, for blockDragged() and blockReleased() to follow. With three
// blocks selected, pressing one of them drags all three, while pressing a fourth drags that one
// alone. Only a single block that no line touches may be dropped into a line. The tags are copied
// so the group stays the same throughout the drag.
void CanvasGestures::blockPressed(int element)
{
    m_moved = false;
    m_groupDrag = m_selection.count() > 1 && m_selection.contains(element);
    m_groupTags = m_groupDrag ? m_selection.tags() : QStringList();
    const cBlock *block = m_doc.theBlockCollection.blockAtElement(element);
    m_dropCandidate = !m_groupDrag && block && !m_doc.theLineCollection.touches(block->TagID());
}

// Returns true when the move was dealt with here, and false when the caller has to move the block
// itself. pressPoint is the pointer's offset inside the block. A block at left 100 pressed at
// offset 10 with the pointer now at 150 gives dx = 150 - 10 - 100 = 40.
bool CanvasGestures::blockDragged(int element, const QPointF &canvasPos, const QPointF &pressPoint, quint64 gesture)
{
    const cBlock *block = m_doc.theBlockCollection.blockAtElement(element);
    if (!block)
        return false;
    if (m_groupDrag) {
        // Every selected block moves as the pressed one does: its press point stays under the
        // pointer.
        const float dx = float(canvasPos.x() - pressPoint.x()) - block->shapeLeft();
        const float dy = float(canvasPos.y() - pressPoint.y()) - block->shapeTop();
        // The distance is measured from the block's present place, so a pointer that hasn't moved
        // since the last step gives zero and no command is made.
        if (dx != 0.0f || dy != 0.0f) {
            m_doc.apply(std::make_unique<MoveBlocks>(m_groupTags, dx, dy, gesture));
            m_moved = true;
        }
        return true;
    }
    if (m_dropCandidate) {
        // The moves and a splice at the release make one step.
        if (!m_stepOpen) {
            // Opened at the first drag, not at the press, so a plain click leaves no empty group.
            // m_stepOpen keeps this call paired with the endGroup() in blockReleased().
            m_doc.beginGroup();
            m_stepOpen = true;
        }
        showDropTarget((m_moveModifiers & Qt::ShiftModifier) ? nullptr : lineNear(canvasPos));
    }
    m_moved = true;
    return false;
}

// Ends the drag and returns true when the release needs nothing more from the caller. The splice
// comes before endGroup() so that it falls into the same step as the moves, and the group is
// closed even when no splice took place.
bool CanvasGestures::blockReleased(int element)
{
    bool taken = false;
    showDropTarget(nullptr);
    // Shift is read at the release here, so pressing it late in the drag still prevents the
    // splice.
    if (m_dropCandidate && m_moved && !(m_releaseModifiers & Qt::ShiftModifier)) {
        const cBlock *block = m_doc.theBlockCollection.blockAtElement(element);
        const cLine *line = lineNear(m_canvas.mapToScene(m_releasePos));
        if (block && line)
            taken = spliceInto(block->TagID(), refOf(m_doc, line));
    }
    if (m_stepOpen) {
        m_stepOpen = false;
        m_doc.endGroup();
    }
    if (m_groupDrag && m_moved)
        taken = true;
    else if (!m_moved && m_selection.count() > 1 && m_selection.contains(element))
        m_selection.select({element}, element); // a plain click selects the block alone
    m_groupDrag = false;
    m_groupTags.clear();
    m_dropCandidate = false;
    m_moved = false;
    return taken;
}

// The additive form starts from the present selection and keeps its current block. With 1 and 2
// selected and a band over 2 and 3, the choice becomes 1, 2, 3, while the log reports 2, the
// number of blocks touched.
void CanvasGestures::finishBand(const QRect &band, bool additive)
{
    const QRectF area = m_canvas.mapToScene(band).boundingRect();
    std::vector<int> chosen;
    int current = -1;
    if (additive) {
        chosen = m_selection.elements();
        current = m_doc.iSelected();
    }
    int touched = 0;
    for (const cBlock *b : m_doc.theBlockCollection.blocks()) {
        if (b->elementIndex() <= 0 || !b->Visible())
            continue;
        const QRectF r(b->shapeLeft(), b->shapeTop(), b->shapeWidth(), b->shapeHeight());
        // QRectF::intersects() is false for a rectangle without width or height, so the corner
        // test lets the band catch such a block too.
        if (!r.intersects(area) && !area.contains(r.topLeft()))
            continue;
        ++touched;
        if (!additive || !m_selection.contains(b->elementIndex()))
            chosen.push_back(b->elementIndex());
        // If the band misses the selected block, current stays -1.
        if (!additive && b->elementIndex() == m_doc.iSelected())
            current = b->elementIndex(); // the selected block stays the one commands act on
    }
    m_selection.select(chosen, current);
    frameSelected();
    m_main.writeLog(QStringLiteral("Επιλογή αντικειμένων: ") + QString::number(touched));
}

bool CanvasGestures::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events only, and the viewport asked for only then: the view's destruction still
    // sends other events here, when it is no longer a scroll area.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        break;
    default:
        return false;
    }
    if (watched != m_canvas.viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint pos = e->position().toPoint();
        showDropTarget(nullptr);
        m_pressModifiers = e->modifiers();
        m_moveModifiers = e->modifiers();
        bool onLabel = false;
        const int element = m_canvas.elementAt(pos, &onLabel);
        // Ctrl over empty canvas doesn't stop here; it goes on to arm an additive band below.
        if ((e->modifiers() & Qt::ControlModifier) && element > 0) {
            // Ctrl+click takes the block into the selection or out of it; nothing is dragged.
            m_swallowing = true;
            m_selection.toggle(element);
            frameSelected();
            return true;
        }
        // A band starts only from a single left press on empty canvas, off any label, with no kind
        // waiting to be placed. The press is still passed on, since it may turn out to be a plain
        // click.
        if (event->type() == QEvent::MouseButtonPress && element == 0 && !onLabel && e->button() == Qt::LeftButton
            && m_main.sPendingKind().isEmpty()) {
            m_bandArmed = true;
            m_bandAdditive = e->modifiers() & Qt::ControlModifier;
            m_bandOrigin = pos;
        }
        return false; // the canvas goes on as before: a placement or the logged click
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_moveModifiers = e->modifiers();
        if (m_swallowing)
            return true;
        const QPoint pos = e->position().toPoint();
        if (m_bandArmed && (e->buttons() & Qt::LeftButton)) {
            // Small jitters stay clicks. With a drag distance of 10, a move by 6 and 5 counts as
            // 11 and brings up the band; one by 3 and 4 counts as 7 and doesn't.
            if (!m_band && (pos - m_bandOrigin).manhattanLength() >= QApplication::startDragDistance()) {
                m_band = new QRubberBand(QRubberBand::Rectangle, m_canvas.viewport());
                m_band->setObjectName(QStringLiteral("rubberBand"));
                m_band->show();
            }
            if (m_band)
                m_band->setGeometry(QRect(m_bandOrigin, pos).normalized());
            return m_band != nullptr;
        }
        if (e->buttons() == Qt::NoButton) {
            // A kind waiting to be placed: show the line the placement would be spliced into.
            const bool placing = !m_main.sPendingKind().isEmpty() && !(e->modifiers() & Qt::ShiftModifier);
            showDropTarget(placing ? lineNear(m_canvas.mapToScene(pos)) : nullptr);
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_releaseModifiers = e->modifiers();
        m_releasePos = e->position().toPoint();
        if (m_swallowing) {
            // buttons() holds those still down after this release, so swallowing lasts until the
            // last one is up.
            if (e->buttons() == Qt::NoButton)
                m_swallowing = false;
            return true;
        }
        if (m_bandArmed && e->button() == Qt::LeftButton) {
            // Disarmed even if no band appeared, in which case the release goes on to the canvas
            // as an ordinary click.
            m_bandArmed = false;
            if (m_band) {
                const QRect band = QRect(m_bandOrigin, m_releasePos).normalized();
                delete m_band;
                m_band = nullptr;
                finishBand(band, m_bandAdditive);
                return true;
            }
        }
        return false;
    }
    case QEvent::Leave:
        // While a loose block is dragged the highlight stays, and blockReleased() takes it away.
        if (!m_dropCandidate)
            showDropTarget(nullptr);
        return false;
    default:
        return false;
    }
}

} // namespace brenvo
