// Canvas accessibility.
#include "editor/canvasaccessibility.h"

#include "editor/blockaccessible.h"
#include "editor/canvaskeyboard.h"
#include "editor/canvasview.h"
#include "model/chartwalk.h"
#include "model/cline.h"
#include "project/document.h"
#include "engine/engine.h"
#include "run/rundebugger.h"
#include "run/runcontroller.h"
#include "services/announcer.h"

#include <QApplication>

#include <utility>

#include <algorithm>

namespace brenvo {

CanvasAccessibility::CanvasAccessibility(Document &doc, CanvasView *canvas, RunController *run, CanvasKeyboard *keyboard)
    : QObject(canvas)
    , m_doc(doc)
    , m_canvas(canvas)
    , m_run(run)
    , m_keyboard(keyboard)
{
    setObjectName(QStringLiteral("canvasAccessibility"));
    const Block_Collection &blocks = doc.theBlockCollection;
    const Line_Collection &lines = doc.theLineCollection;
    connect(&blocks, &Block_Collection::blockAdded, this, &CanvasAccessibility::blockAdded);
    connect(&blocks, &Block_Collection::blockChanged, this, &CanvasAccessibility::blockChanged);
    connect(&blocks, &Block_Collection::blockAboutToBeRemoved, this, &CanvasAccessibility::blockAboutToBeRemoved);
    connect(&blocks, &Block_Collection::cleared, this, &CanvasAccessibility::cleared);
    connect(&lines, &Line_Collection::lineAdded, this, &CanvasAccessibility::lineChanged);
    connect(&lines, &Line_Collection::lineChanged, this, &CanvasAccessibility::lineChanged);
    connect(&lines, &Line_Collection::lineAboutToBeRemoved, this, &CanvasAccessibility::lineChanged);
    connect(&lines, &Line_Collection::cleared, this, &CanvasAccessibility::orderChanged);
    connect(&doc, &Document::selectionChanged, this, &CanvasAccessibility::selectionChanged);
    // A chart swapped in or out replaces the blocks without removing them one by one.
    connect(&doc.chart(), &Chart::aboutToClear, this, &CanvasAccessibility::dropAll);
    connect(&doc.chart(), &Chart::contentsReplaced, this, &CanvasAccessibility::chartReplaced);
    if (m_run) {
        connect(m_run, &RunController::frameBlock, this, &CanvasAccessibility::runFramed);
        connect(m_run, &RunController::runEnded, this, [this] {
            m_runFramed = nullptr;
            m_pausedAt = nullptr;
        });
        connect(m_run, &RunController::controlsChanged, this, &CanvasAccessibility::runControlsChanged);
        connect(&m_run->debugger(), &RunDebugger::breakpointsChanged, this, &CanvasAccessibility::breakpointsChanged);
    }
    if (m_keyboard) {
        const auto describe = [this] {
            if (!listening())
                return;
            QAccessibleEvent event(m_canvas, QAccessible::DescriptionChanged);
            deliver(&event);
        };
        connect(m_keyboard, &CanvasKeyboard::connectModeChanged, this, describe);
        connect(m_keyboard, &CanvasKeyboard::noticeGiven, this, describe);
        // Orca 43 reads no description change from Qt 6.4 (the event carries no text), and
        // none of an object other than its focus: the notice is announced as well.
        connect(m_keyboard, &CanvasKeyboard::noticeGiven, this, [this] { announce(m_keyboard->notice()); });
    }
    m_canvas->installEventFilter(this);
}

CanvasAccessibility::~CanvasAccessibility()
{
    dropAll();
}

void CanvasAccessibility::dropAll()
{
    m_runFramed = nullptr;
    m_pausedAt = nullptr;
    // The selection is announced anew in the next chart, even where its index is the same.
    m_announcedSelection = -1;
    m_orderStale = true;
    if (m_ids.isEmpty())
        return;
    const QHash<const cBlock *, QAccessible::Id> ids = std::exchange(m_ids, {});
    const bool tell = listening();
    for (const QAccessible::Id id : ids) {
        if (tell) {
            QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
            deliver(&event);
        }
        QAccessible::deleteAccessibleInterface(id);
    }
}

void CanvasAccessibility::chartReplaced(bool sameContents)
{
    if (sameContents)
        return; // the very blocks, in the same order (a recursion at full speed comes here often)
    orderChanged();
    if (!listening())
        return;
    // A screen reader that had a block of the old chart in focus hears where it is now.
    if (m_canvas->hasFocus() && !(m_run && m_run->isRunActive()))
        QMetaObject::invokeMethod(this, &CanvasAccessibility::sendFocus, Qt::QueuedConnection);
}

bool CanvasAccessibility::hasBreakpoint(const cBlock *block) const
{
    return block && m_run && m_run->debugger().shownBreakpoints().contains(block->TagID());
}

void CanvasAccessibility::runControlsChanged()
{
    const cBlock *at = m_run->isRunActive() && m_run->pauseChecked() ? m_run->engine().currentBlock() : nullptr;
    if (at == m_pausedAt)
        return;
    const bool pauseBegins = at && !m_pausedAt;
    m_pausedAt = at;
    if (!at)
        return;
    sendFocusTo(at);
    if (pauseBegins && hasBreakpoint(at)) {
        // Stopping at a breakpoint is news even where the reader's focus is on that block
        // already (a breakpoint on the selected block), where the focus change says nothing;
        // a step's pause is the focus change itself.
        if (BlockAccessible *iface = interfaceOf(const_cast<cBlock *>(at)))
            announce(QStringLiteral("Παύση: ") + iface->text(QAccessible::Name));
    } else {
        announceAway(at);
    }
}

void CanvasAccessibility::breakpointsChanged()
{
    cBlock *block = m_doc.theBlockCollection.blockAtElement(m_doc.iSelected());
    send(block, QAccessible::DescriptionChanged);
    if (block && block == focusedBlock()) {
        // Spoken again with its description, which now says whether it holds a breakpoint, by
        // readers that read a focus given again; Orca reads neither that nor the description
        // change (see the constructor), so the change is announced as well.
        sendFocusTo(block);
        announce(hasBreakpoint(block) ? QStringLiteral("Σημείο διακοπής") : QStringLiteral("Χωρίς σημείο διακοπής"));
    }
}

CanvasAccessibility *CanvasAccessibility::of(const CanvasView *canvas)
{
    return canvas ? canvas->findChild<CanvasAccessibility *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The order is computed on demand: handlers only set the stale flag, so a thousand changes cost
// one walk at the next request. Blocks without an element are dropped. If the walk gives A, B, C
// and B has no element, the result is A, C and indexOf(C) is 1. The returned reference shows new
// contents after the next recomputation.
const std::vector<cBlock *> &CanvasAccessibility::blocks() const
{
    if (m_orderStale) {
        m_order = ChartWalk::order(m_doc.theBlockCollection, m_doc.theLineCollection);
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [](const cBlock *b) { return !b->hasElement(); }),
                      m_order.end());
        m_orderStale = false;
    }
    return m_order;
}

int CanvasAccessibility::indexOf(const cBlock *block) const
{
    const std::vector<cBlock *> &all = blocks();
    const auto it = std::find(all.begin(), all.end(), block);
    return it == all.end() ? -1 : int(it - all.begin());
}

// Makes at most one interface per block and finds it again through its registered id. The first
// one made sets m_observed, which stays set, so listening() is true from then on. The cast holds
// because m_ids receives only ids of BlockAccessible objects.
BlockAccessible *CanvasAccessibility::interfaceOf(cBlock *block)
{
    if (!block || !block->hasElement())
        return nullptr;
    const auto it = m_ids.constFind(block);
    if (it != m_ids.constEnd())
        return static_cast<BlockAccessible *>(QAccessible::accessibleInterface(it.value()));
    // Someone asks about blocks: from now on they hear of changes.
    m_observed = true;
    auto *iface = new BlockAccessible(*this, block);
    m_ids.insert(block, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

bool CanvasAccessibility::listening() const
{
    return m_observed || m_observer || QAccessible::isActive();
}

// The callers build their events on the stack, so an observer must not keep the pointer after it
// returns.
void CanvasAccessibility::deliver(QAccessibleEvent *event)
{
    if (m_observer)
        m_observer(event);
    QAccessible::updateAccessibility(event);
}

bool CanvasAccessibility::isSelected(const cBlock *block) const
{
    return block && block->elementIndex() == m_doc.iSelected();
}

const cBlock *CanvasAccessibility::focusedBlock() const
{
    if (m_run && m_run->isRunActive()) {
        // Paused or stepping: the block the run is at, whatever was framed last.
        if (m_run->pauseChecked())
            return m_run->engine().currentBlock();
        return m_runFramed;
    }
    if (!m_canvas->hasFocus())
        return nullptr;
    return m_doc.theBlockCollection.blockAtElement(m_doc.iSelected());
}

// A block whose interface was never asked for is skipped, so a mere change doesn't create
// interfaces for the whole chart. A null block is accepted, which lets callers pass on a failed
// lookup.
void CanvasAccessibility::send(cBlock *block, QAccessible::Event type)
{
    if (!listening() || !block || !m_ids.contains(block))
        return;
    QAccessibleEvent event(interfaceOf(block), type);
    deliver(&event);
}

void CanvasAccessibility::sendFocus()
{
    const cBlock *block = focusedBlock();
    if (!block && listening() && m_canvas->hasFocus() && !(m_run && m_run->isRunActive())) {
        // No block to be on (a chart just opened): the canvas itself, so that the reader
        // follows the keys from here.
        QAccessibleEvent focus(m_canvas, QAccessible::Focus);
        deliver(&focus);
        return;
    }
    sendFocusTo(block);
}

// Unlike send(), this makes the interface if the block has none yet, since the focus may land on a
// block no tool has asked about. A null block sends nothing.
void CanvasAccessibility::sendFocusTo(const cBlock *block)
{
    if (!listening())
        return;
    BlockAccessible *iface = interfaceOf(const_cast<cBlock *>(block));
    if (!iface)
        return;
    QAccessibleEvent focus(iface, QAccessible::Focus);
    deliver(&focus);
}

void CanvasAccessibility::orderChanged()
{
    // Set before the listening test: blocks() must be right for a later caller even if nobody
    // hears of this change.
    m_orderStale = true;
    if (!listening())
        return;
    QAccessibleEvent event(m_canvas, QAccessible::ObjectReorder);
    deliver(&event);
}

void CanvasAccessibility::blockAdded(cBlock *block)
{
    orderChanged();
    if (!listening() || !block->hasElement())
        return;
    QAccessibleEvent event(interfaceOf(block), QAccessible::ObjectCreated);
    deliver(&event);
}

void CanvasAccessibility::blockChanged(cBlock *block)
{
    // A changed action may make another block the start; moves change only the place.
    m_orderStale = true;
    send(block, QAccessible::NameChanged);
    send(block, QAccessible::DescriptionChanged);
    send(block, QAccessible::LocationChanged);
    // Nobody listens: spare the walk over every line (a group drag moves a thousand blocks).
    if (!listening())
        return;
    // Blocks whose lines lead here name this block in their descriptions.
    for (const cLine *line : ChartWalk::incoming(m_doc.theLineCollection, block->TagID()))
        send(m_doc.theBlockCollection.item(line->sFrom()), QAccessible::DescriptionChanged);
}

// The destroyed event needs the interface, so it goes out before dropInterface(). The entry must
// then leave m_ids: the key is the block's address, and a later block allocated at the same
// address would otherwise be given the old interface.
void CanvasAccessibility::blockAboutToBeRemoved(cBlock *block)
{
    if (m_runFramed == block)
        m_runFramed = nullptr;
    if (m_ids.contains(block) && listening()) {
        QAccessibleEvent event(interfaceOf(block), QAccessible::ObjectDestroyed);
        deliver(&event);
    }
    dropInterface(block);
    orderChanged();
}

void CanvasAccessibility::dropInterface(const cBlock *block)
{
    const auto it = m_ids.find(block);
    if (it == m_ids.end())
        return;
    QAccessible::deleteAccessibleInterface(it.value());
    m_ids.erase(it);
}

// Only the source block's description tells where the line leads, so the target is sent nothing.
void CanvasAccessibility::lineChanged(const cLine *line)
{
    orderChanged();
    send(m_doc.theBlockCollection.item(line->sFrom()), QAccessible::DescriptionChanged);
}

void CanvasAccessibility::cleared()
{
    // The blocks went one by one (each announced); what is left names no block any more.
    dropAll();
    orderChanged();
}

void CanvasAccessibility::selectionChanged()
{
    // The previous block changes first, then the selected one: each block is told once.
    const int selected = m_doc.iSelected();
    if (selected == m_announcedSelection || !listening())
        return;
    m_announcedSelection = selected;
    if (cBlock *block = m_doc.theBlockCollection.blockAtElement(selected)) {
        QAccessibleEvent event(interfaceOf(block), QAccessible::Selection);
        deliver(&event);
    }
    // During a run the focus follows the run's block, told as the run reaches it: a second
    // focus event for every step would only double what a screen reader has to work through.
    if (!(m_run && m_run->isRunActive()))
        sendFocus();
}

void CanvasAccessibility::runFramed(const cBlock *block)
{
    if (block == m_runFramed)
        return;
    m_runFramed = block;
    sendFocusTo(block);
    announceAway(block);
}

void CanvasAccessibility::announceAway(const cBlock *block)
{
    // Orca passes over a focus change in a window other than the active one (the console is
    // active after an input block): there the block the run is at is announced as well.
    const QWidget *active = QApplication::activeWindow();
    if (!active || active == m_canvas->window() || !listening())
        return;
    if (BlockAccessible *iface = interfaceOf(const_cast<cBlock *>(block)))
        announce(iface->text(QAccessible::Name));
}

void CanvasAccessibility::announce(const QString &text)
{
    if (Announcer *announcer = Announcer::of(m_canvas))
        announcer->announce(text);
}

bool CanvasAccessibility::eventFilter(QObject *watched, QEvent *event)
{
    // Qt announces the canvas itself taking the focus; the block inside is what the user is on.
    if (watched == m_canvas && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &CanvasAccessibility::sendFocus, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
