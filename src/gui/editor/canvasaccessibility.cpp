// Canvas accessibility.
#include "editor/canvasaccessibility.h"

#include "editor/blockaccessible.h"
#include "editor/canvaskeyboard.h"
#include "editor/canvasview.h"
#include "model/chartwalk.h"
#include "model/cline.h"
#include "project/document.h"
#include "run/runcontroller.h"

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
    if (m_run) {
        connect(m_run, &RunController::frameBlock, this, &CanvasAccessibility::runFramed);
        connect(m_run, &RunController::runEnded, this, [this] { m_runFramed = nullptr; });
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
    }
    m_canvas->installEventFilter(this);
}

CanvasAccessibility::~CanvasAccessibility()
{
    for (const QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
}

CanvasAccessibility *CanvasAccessibility::of(const CanvasView *canvas)
{
    return canvas ? canvas->findChild<CanvasAccessibility *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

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
    if (m_run && m_run->isRunActive())
        return m_runFramed;
    if (!m_canvas->hasFocus())
        return nullptr;
    return m_doc.theBlockCollection.blockAtElement(m_doc.iSelected());
}

void CanvasAccessibility::send(cBlock *block, QAccessible::Event type)
{
    if (!listening() || !block || !m_ids.contains(block))
        return;
    QAccessibleEvent event(interfaceOf(block), type);
    deliver(&event);
}

void CanvasAccessibility::sendFocus()
{
    sendFocusTo(focusedBlock());
}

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

void CanvasAccessibility::lineChanged(const cLine *line)
{
    orderChanged();
    send(m_doc.theBlockCollection.item(line->sFrom()), QAccessible::DescriptionChanged);
}

void CanvasAccessibility::cleared()
{
    m_runFramed = nullptr;
    for (const QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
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
    sendFocus();
}

void CanvasAccessibility::runFramed(const cBlock *block)
{
    if (block == m_runFramed)
        return;
    m_runFramed = block;
    sendFocusTo(block);
}

bool CanvasAccessibility::eventFilter(QObject *watched, QEvent *event)
{
    // Qt announces the canvas itself taking the focus; the block inside is what the user is on.
    if (watched == m_canvas && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &CanvasAccessibility::sendFocus, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace brenvo
