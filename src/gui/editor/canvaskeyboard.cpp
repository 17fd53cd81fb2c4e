// Canvas keyboard.
#include "editor/canvaskeyboard.h"

#include "commands/captionlines.h"
#include "commands/connectblocks.h"
#include "commands/moveblock.h"
#include "commands/placeblock.h"
#include "dialogs/blockkindchooser.h"
#include "editor/blockitem.h"
#include "editor/blockspeech.h"
#include "editor/blocktoolbar.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "editor/selectoritem.h"
#include "model/actiontable.h"
#include "model/blockkindtable.h"
#include "model/cblock.h"
#include "model/cline.h"
#include "run/runcontroller.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

namespace brenvo {

namespace {

// Keyboard moves number their gestures far from those of mouse drags and dialogs, so a run of
// Ctrl+arrow presses never merges with a drag.
constexpr quint64 kGestureBase = quint64(0x4B) << 56;
// How long the status bar shows why a key moved nothing.
constexpr int kNoticeMs = 6000;

} // namespace

// Lets a chart be walked, edited and extended from the keyboard. Key presses on the canvas come
// through the event filter to keyPressed, while inserting and starting a connection are window
// actions with their own shortcuts. Most paths end in select() or showSelection(), which keep the
// document's selection, the frame and the scroll position together. A connection spans several
// keys: startConnect remembers the source, the walking keys choose a target, and finishConnect
// joins or cancels. Blocks are remembered between events by element index and looked up again when
// needed.
CanvasKeyboard::CanvasKeyboard(frmMain &window)
    : QObject(&window)
    , m_window(window)
    , m_insert(new QAction(QStringLiteral("Νέο αντικείμενο μετά..."), this))
    , m_insertNo(new QAction(QStringLiteral("Νέο αντικείμενο στο «Όχι»..."), this))
    , m_connect(new QAction(QStringLiteral("Σύνδεση με..."), this))
{
    m_insert->setObjectName(QStringLiteral("mnuInsertAfter"));
    m_insert->setShortcut(QKeySequence(Qt::Key_Insert));
    m_insertNo->setObjectName(QStringLiteral("mnuInsertAfterNo"));
    m_insertNo->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    m_connect->setObjectName(QStringLiteral("mnuConnectTo"));
    m_connect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // Window shortcuts fire wherever the focus is in the window and bypass the event filter, so
    // startConnect and insertAfter test editingAllowed() themselves.
    for (QAction *a : {m_insert, m_insertNo, m_connect})
        a->setShortcutContext(Qt::WindowShortcut);
    connect(m_insert, &QAction::triggered, this, [this] { insertAfter(ChartWalk::Branch::Yes); });
    connect(m_insertNo, &QAction::triggered, this, [this] { insertAfter(ChartWalk::Branch::No); });
    connect(m_connect, &QAction::triggered, this, &CanvasKeyboard::startConnect);

    CanvasView *canvas = m_window.canvas();
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->installEventFilter(this);
    // A changed chart ends a pending connection whose source went away.
    // Bound to the canvas, which the window deletes before its document.
    connect(&m_window.document(), &Document::selectionChanged, canvas, [this] {
        // With the source gone, the select() inside finishConnect(false) is refused, so the
        // selection stays as it is and only the pending state ends.
        if (m_connectFrom > 0 && !m_window.document().theBlockCollection.blockAtElement(m_connectFrom))
            finishConnect(false);
    });
}

QList<QAction *> CanvasKeyboard::editActions() const
{
    return {m_insert, m_insertNo, m_connect};
}

bool CanvasKeyboard::editingAllowed() const
{
    RunController *run = m_window.run();
    // A window without a run controller counts as not running; the document's bLoadGUI() must hold
    // as well.
    return !(run && run->isRunActive()) && m_window.document().bLoadGUI();
}

cBlock *CanvasKeyboard::selectedBlock() const
{
    const Document &doc = m_window.document();
    return doc.theBlockCollection.blockAtElement(doc.iSelected());
}

const cBlock *CanvasKeyboard::connectSource() const
{
    // Looked up at each call instead of kept as a pointer, so a source that has been removed gives
    // nullptr and not a dangling block.
    return m_connectFrom > 0 ? m_window.document().theBlockCollection.blockAtElement(m_connectFrom) : nullptr;
}

void CanvasKeyboard::showSelection()
{
    const cBlock *block = selectedBlock();
    if (!block) {
        m_window.scene()->selector()->setVisible(false);
        return;
    }
    // The frame is set before scrolling because ensureVisible reads its rectangle; the other way
    // round the view would scroll to the previously framed place.
    m_window.setSelector(block);
    m_window.canvas()->ensureVisible(m_window.scene()->selector()->frame(), CanvasView::kMargin, CanvasView::kMargin);
}

bool CanvasKeyboard::select(int index)
{
    Document &doc = m_window.document();
    const cBlock *block = doc.theBlockCollection.blockAtElement(index);
    // A refusal changes neither the selection nor the notice. followOutgoing relies on the false
    // result to try its next line.
    if (!block || !block->Visible())
        return false;
    m_notice.clear();
    // The old selection is saved as the previous one before it is overwritten. Selecting the same
    // block again skips this, or the block would become its own predecessor and followIncoming
    // could no longer put the block the walk came from first.
    if (index != doc.iSelected()) {
        doc.setPrevSelected(doc.iSelected());
        doc.setSelected(index);
    }
    showSelection();
    return true;
}

bool CanvasKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the canvas; this catches Tab before QWidget turns it into
    // a focus change. Keys that keyPressed declines, and all keys while editing is not allowed, go
    // on to the canvas's own handling.
    if (watched == m_window.canvas() && event->type() == QEvent::KeyPress && editingAllowed()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (keyPressed(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool CanvasKeyboard::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // Arrows and Enter on the numeric keypad carry KeypadModifier; left in, it would make both
    // tests below fail for them.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    // Modifier keys alone pass by without ending anything.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    // Any other key ends a run of Ctrl+arrow presses: the next one is a new undo step.
    const bool movingKey = ctrl && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down);
    // Zero means no run of moves is open; moveSelected then takes a fresh number at the next
    // Ctrl+arrow.
    if (!movingKey)
        m_moveGesture = 0;
    if (movingKey) {
        const int dx = key == Qt::Key_Left ? -kMoveStep : (key == Qt::Key_Right ? kMoveStep : 0);
        const int dy = key == Qt::Key_Up ? -kMoveStep : (key == Qt::Key_Down ? kMoveStep : 0);
        moveSelected(dx, dy);
        return true;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Shift+Tab normally arrives as Key_Backtab, but Key_Tab with Shift held is also taken as
        // backwards.
        const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        // Ctrl+Tab leaves the canvas, as in other widgets that keep Tab for themselves.
        if (mods & Qt::ControlModifier)
            leaveCanvas(forward);
        else
            walk(forward ? +1 : -1);
        return true;
    }
    case Qt::Key_Down:
        if (!plain)
            return false;
        followOutgoing();
        return true;
    case Qt::Key_Up:
        if (!plain)
            return false;
        followIncoming();
        return true;
    case Qt::Key_Right:
        if (!plain)
            return false;
        followBranch(ChartWalk::Branch::Yes);
        return true;
    case Qt::Key_Left:
        if (!plain)
            return false;
        followBranch(ChartWalk::Branch::No);
        return true;
    case Qt::Key_Home:
        if (!plain)
            return false;
        if (const cBlock *start = ChartWalk::startBlock(m_window.document().theBlockCollection))
            select(start->elementIndex());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!plain)
            return false;
        // A pending connection has first claim on Enter: the selected block is then its target and
        // is not opened for editing.
        if (m_connectFrom > 0)
            finishConnect(true);
        else if (selectedBlock()) {
            m_window.cmdEdit_Click();
            takeFocusBack();
        }
        return true;
    case Qt::Key_Escape:
        // Esc is used up only while a connection is pending; otherwise it is left for the canvas.
        if (m_connectFrom <= 0)
            return false;
        finishConnect(false);
        return true;
    default:
        break;
    }
    return false;
}

void CanvasKeyboard::leaveCanvas(bool forward)
{
    QWidget *canvas = m_window.canvas();
    // The focus chain is a ring, so coming back to the canvas ends the search; with no other
    // widget to take it, the focus stays here.
    for (QWidget *w = forward ? canvas->nextInFocusChain() : canvas->previousInFocusChain(); w && w != canvas;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // The canvas's own viewport and scroll bars hand the focus straight back.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == canvas->window()
            && !canvas->isAncestorOf(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void CanvasKeyboard::walk(int step)
{
    const Document &doc = m_window.document();
    std::vector<cBlock *> order = ChartWalk::order(doc.theBlockCollection, doc.theLineCollection);
    // Blocks without a visible element cannot take the focus.
    order.erase(std::remove_if(order.begin(), order.end(), [](const cBlock *b) { return !b->hasElement() || !b->Visible(); }),
                order.end());
    if (order.empty())
        return;
    const cBlock *current = selectedBlock();
    const auto at = std::find(order.begin(), order.end(), current);
    const int n = int(order.size());
    int next = 0;
    // With nothing selected, forward enters at the first block and backward at the last. Otherwise
    // the walk wraps: with n = 4, at position 0 and step -1, (-1 % 4 + 4) % 4 = 3. The added n is
    // needed because % keeps the sign of a negative number.
    if (at == order.end())
        next = step > 0 ? 0 : n - 1;
    else
        next = ((int(at - order.begin()) + step) % n + n) % n;
    select(order[size_t(next)]->elementIndex());
}

void CanvasKeyboard::followOutgoing()
{
    const cBlock *block = selectedBlock();
    // With nothing selected, Down enters the chart at the first block of the walk.
    if (!block) {
        walk(+1);
        return;
    }
    const Document &doc = m_window.document();
    // The first line whose target exists and can be selected wins; select() does the moving as
    // part of the test.
    for (const cLine *line : ChartWalk::outgoing(doc.theLineCollection, block->TagID()))
        if (const cBlock *target = doc.theBlockCollection.item(line->sTo()); target && select(target->elementIndex()))
            return;
}

void CanvasKeyboard::followIncoming()
{
    const cBlock *block = selectedBlock();
    if (!block)
        return;
    const Document &doc = m_window.document();
    const std::vector<cLine *> in = ChartWalk::incoming(doc.theLineCollection, block->TagID());
    // The blocks the lines come from, each once: the one the walk came from first, then in the
    // lines' order.
    const cBlock *previous = doc.theBlockCollection.blockAtElement(doc.iPrevSelected());
    std::vector<const cBlock *> sources;
    for (const cLine *line : in) {
        const cBlock *source = doc.theBlockCollection.item(line->sFrom());
        if (!source || !source->hasElement() || !source->Visible()
            || std::find(sources.begin(), sources.end(), source) != sources.end())
            continue;
        if (source == previous)
            sources.insert(sources.begin(), source);
        else
            sources.push_back(source);
    }
    if (sources.empty()) {
        giveNotice(ActionTable::kindOf(block->zAction) == ActionKind::Start
                       ? tr("Καμία γραμμή δεν οδηγεί στην «Αρχή»: εδώ αρχίζει το διάγραμμα.")
                       : tr("Καμία γραμμή δεν οδηγεί σε αυτό το αντικείμενο."));
        return;
    }
    // A single source is followed at once; the menu appears only when there is a choice to make.
    if (sources.size() == 1) {
        select(sources.front()->elementIndex());
        return;
    }
    offerSources(sources);
}

void CanvasKeyboard::offerSources(const std::vector<const cBlock *> &sources)
{
    // A menu still open from an earlier press goes first; when there is none, deleting a null
    // pointer does nothing.
    delete m_incomingMenu.data();
    CanvasView *canvas = m_window.canvas();
    auto *menu = new QMenu(canvas);
    menu->setObjectName(QStringLiteral("mnuIncoming"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(tr("Γραμμές προς αυτό το αντικείμενο"));
    for (const cBlock *source : sources) {
        // The index is captured, not the block: popup() returns at once, so the chart may change
        // before an entry is chosen, and select() refuses an index that no longer names a visible
        // block.
        const int index = source->elementIndex();
        QAction *a = menu->addAction(BlockSpeech::name(*source));
        connect(a, &QAction::triggered, this, [this, index] {
            select(index);
            takeFocusBack();
        });
    }
    m_incomingMenu = menu;
    // Under the selected block, where the student is looking.
    const QRectF frame = m_window.scene()->selector()->frame();
    const QPoint at = canvas->viewport()->mapToGlobal(canvas->mapFromScene(frame.bottomLeft()));
    menu->popup(at);
    // The first is marked: Enter takes it.
    menu->setActiveAction(menu->actions().constFirst());
}

QMenu *CanvasKeyboard::incomingMenu() const
{
    return m_incomingMenu.data();
}

void CanvasKeyboard::giveNotice(const QString &text)
{
    // Stored before the signal so that listeners can already read it. It outlasts the status bar
    // message, staying until a successful select() clears it, and the canvas's accessible
    // description shows it meanwhile.
    m_notice = text;
    m_window.statusBar()->showMessage(text, kNoticeMs);
    emit noticeGiven();
}

void CanvasKeyboard::followBranch(ChartWalk::Branch branch)
{
    const cBlock *block = selectedBlock();
    if (!block)
        return;
    // Only decisions have the two branches, so on other blocks the key explains itself and leaves
    // the selection alone.
    if (!ActionTable::isDecision(ActionTable::kindOf(block->zAction))) {
        giveNotice(tr("Τα βέλη δεξιά και αριστερά ακολουθούν τους κλάδους «Ναι» και «Όχι» ενός ελέγχου συνθήκης, "
                      "και αυτό το αντικείμενο δεν είναι έλεγχος."));
        return;
    }
    const Document &doc = m_window.document();
    if (const cLine *line = ChartWalk::branchLine(doc.theLineCollection, block->TagID(), branch))
        if (const cBlock *target = doc.theBlockCollection.item(line->sTo()); target && select(target->elementIndex()))
            return;
    giveNotice(branch == ChartWalk::Branch::Yes ? tr("Ο κλάδος «Ναι» δεν έχει γραμμή.")
                                                : tr("Ο κλάδος «Όχι» δεν έχει γραμμή."));
}

void CanvasKeyboard::moveSelected(int dx, int dy)
{
    const cBlock *block = selectedBlock();
    if (!block)
        return;
    // The first press takes a new number, kGestureBase + 1 and then + 2 and so on, and further
    // Ctrl+arrows reuse it until another key resets it in keyPressed. Moves sharing a number form
    // one undo step.
    if (m_moveGesture == 0)
        m_moveGesture = kGestureBase + (++m_gestureCount);
    m_window.document().apply(
        std::make_unique<MoveBlock>(block->TagID(), block->shapeLeft() + float(dx), block->shapeTop() + float(dy), m_moveGesture));
    // The selection is the same but the block has moved, so the frame must be set again and
    // scrolled into view.
    showSelection();
}

void CanvasKeyboard::startConnect()
{
    if (!editingAllowed())
        return;
    const cBlock *block = selectedBlock();
    if (!block) {
        m_window.document().showMessage(tr("Πρέπει να επιλεχθούν δύο αντικείμενα!"));
        return;
    }
    // From here the walking keys change the selection as usual, and whatever is selected at Enter
    // becomes the target. Starting again while a connection is pending replaces the source.
    m_connectFrom = block->elementIndex();
    takeFocusBack();
    emit connectModeChanged();
}

void CanvasKeyboard::finishConnect(bool join)
{
    const int source = m_connectFrom;
    if (source <= 0)
        return;
    // Cleared before the selection is touched, so a selectionChanged raised further down finds
    // nothing pending and cannot call back in here.
    m_connectFrom = 0;
    Document &doc = m_window.document();
    const int target = doc.iSelected();
    // Enter on the source itself, or with nothing selected, ends the mode without making a line.
    if (join && target > 0 && target != source && doc.theBlockCollection.blockAtElement(source)) {
        // connectBlocks receives no blocks, so the pair is set as the document's previous and
        // current selection. Walking has overwritten the previous one: from source 3 through 5 to
        // 7 it is 5, and must be 3 again.
        doc.setPrevSelected(source);
        doc.setSelected(target);
        m_window.connectBlocks(false);
    } else if (!join) {
        // Cancelling brings the selection back to where the connection started.
        select(source);
    }
    emit connectModeChanged();
}

void CanvasKeyboard::insertAfter(ChartWalk::Branch branch)
{
    if (!editingAllowed())
        return;
    Document &doc = m_window.document();
    const cBlock *source = selectedBlock();
    const QString sourceTag = source ? source->TagID() : QString();
    const bool decision = source && ActionTable::isDecision(ActionTable::kindOf(source->zAction));
    // Without a decision the branch means nothing, so both insert actions then place the block
    // below the source.
    if (!decision)
        branch = ChartWalk::Branch::None;
    else if (ChartWalk::branchLine(doc.theLineCollection, sourceTag, branch)) {
        // A second line on one branch would make the decision ambiguous.
        doc.showMessage(branch == ChartWalk::Branch::Yes ? tr("Ο κλάδος «Ναι» έχει ήδη γραμμή!")
                                                         : tr("Ο κλάδος «Όχι» έχει ήδη γραμμή!"));
        return;
    }

    // The kinds whose buttons the toolbar shows, in its order.
    BlockToolBar *toolbar = m_window.fraToolBar1();
    std::vector<BlockKindChooser::Choice> choices;
    for (const QString &kind : toolbar->kinds()) {
        const QToolButton *b = toolbar->button(kind);
        // isHidden() looks at the button's own state, so kinds are still offered when the toolbar
        // around the buttons is not visible; isVisible() would drop them.
        if (b && !b->isHidden())
            choices.push_back({kind, b->toolTip(), b->icon()});
    }
    BlockKindChooser chooser(choices, QStringLiteral("ACTION"), &m_window);
    const bool chosen = chooser.exec() == QDialog::Accepted;
    takeFocusBack();
    const BlockKind *kind = chosen ? BlockKindTable::find(chooser.chosenKind()) : nullptr;
    // Covers a cancelled chooser and a kind missing from the table; no undo group is open yet, so
    // there is nothing to roll back.
    if (!kind)
        return;

    // Below the source, centred under it; the "Όχι" branch to its right. Nothing else moves.
    float left = CanvasView::kMargin * 2;
    float top = CanvasView::kMargin * 2;
    if (source) {
        // Half the difference in width centres the new block: a source at 100 that is 120 wide and
        // a kind 80 wide give 100 + 40 / 2 = 120. A wider kind gives a negative difference and
        // starts left of the source.
        left = source->shapeLeft() + float(source->shapeWidth() - kind->width) / 2;
        if (branch == ChartWalk::Branch::No)
            left = source->shapeLeft() + float(source->shapeWidth() + kInsertGap);
        top = source->shapeTop() + float(source->shapeHeight() + kInsertGap);
    } else {
        // With no source the block goes under everything drawn so far; on an empty scene the
        // margin set above stands.
        const QRectF content = m_window.scene()->contentRect();
        if (!content.isNull())
            top = float(content.bottom() + kInsertGap);
    }

    // The block, what its dialog writes into it and its line make one undo step.
    const int before = doc.iSelected();
    const int beforePrev = doc.iPrevSelected();
    const QString tag = doc.theBlockCollection.getFreeTagID();
    // Each path from here must close the group, with endGroup() to keep the step or cancelGroup()
    // to drop it.
    doc.beginGroup();
    if (!doc.apply(std::make_unique<PlaceBlock>(kind->kind, tag, left, top))) {
        doc.cancelGroup();
        return;
    }
    // A kind with a non-empty atOnce skips the dialog, as does a window that has none set.
    if (kind->atOnce.isEmpty() && m_window.placementDialog())
        m_window.placementDialog()(kind->kind, doc.theBlockCollection.item(tag));
    m_window.writeLog(QStringLiteral("Προσθήκη του αντικειμένου:    ") + kind->logName);
    // Looked up afresh by tag after the dialog. An empty zAction is how a cancelled dialog is
    // recognised.
    const cBlock *placed = doc.theBlockCollection.item(tag);
    if (!placed || placed->zAction.isEmpty()) {
        // A cancelled dialog places nothing; the focus stays where it was.
        doc.cancelGroup();
        // Restored after the roll-back, so that anything it does to the selection is overwritten.
        doc.setSelected(before);
        doc.setPrevSelected(beforePrev);
        showSelection();
        takeFocusBack();
        return;
    }
    if (source) {
        auto join = std::make_unique<ConnectBlocks>(sourceTag, tag);
        // The pointer is moved into apply(), so this reference is what reads the caption
        // afterwards; the && skips that when the line is refused.
        const ConnectBlocks &made = *join;
        if (doc.apply(std::move(join)) && decision) {
            const QString wanted = branch == ChartWalk::Branch::No ? QStringLiteral("Όχι") : QStringLiteral("Ναι");
            // The caption command is added only when the line did not already get the wanted
            // branch name.
            if (made.caption() != wanted)
                doc.apply(std::make_unique<CaptionLines>(sourceTag, tag, wanted));
        }
    }
    doc.endGroup();
    if (BlockItem *item = m_window.scene()->blockItem(placed->elementIndex()))
        item->update();
    // The new block becomes the selection, so pressing Insert again continues the chain from it.
    select(placed->elementIndex());
    takeFocusBack();
}

void CanvasKeyboard::takeFocusBack()
{
    // The dialog's window goes; the keys come back to the canvas, not to wherever the window
    // system puts the activation.
    m_window.activateWindow();
    m_window.canvas()->setFocus(Qt::OtherFocusReason);
}

} // namespace brenvo
