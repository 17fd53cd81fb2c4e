// Group editing commands.
#include "editor/groupeditcommands.h"

#include "commands/deletewithlines.h"
#include "editor/canvasview.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "editor/selectionset.h"
#include "editor/selectoritem.h"
#include "project/chartclipboard.h"
#include "project/document.h"
#include "text/codepage.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace brenvo {

// Only references are kept, so the main window, its document and the selection must outlive this
// object.
GroupEditCommands::GroupEditCommands(frmMain &main, SelectionSet &selection, QObject *parent)
    : QObject(parent)
    , m_main(main)
    , m_doc(main.document())
    , m_selection(selection)
{
}

// Stores the new action in the member passed as slot, which is null until then. The handler is
// copied into the connection, and the connection ends with this object.
void GroupEditCommands::addAction(QMenu *menu, QAction *&slot, const char *name, const char *text,
                                  const QKeySequence &keys, const std::function<void()> &handler)
{
    slot = menu->addAction(QString::fromUtf8(text));
    slot->setObjectName(QString::fromLatin1(name));
    // Exactly these keys: the platform's lists add Shift+Del and Shift+Insert, which mean other
    // things here.
    slot->setShortcut(keys);
    // The keys work wherever the focus is within the window that holds the menu.
    slot->setShortcutContext(Qt::WindowShortcut);
    connect(slot, &QAction::triggered, this, [handler] { handler(); });
}

void GroupEditCommands::addToMenus(QMenu *edit, QMenu *deleteMenu)
{
    edit->addSeparator();
    addAction(edit, m_mnuSelectAll, "mnuSelectAll", "Επιλογή όλων", QKeySequence(Qt::CTRL | Qt::Key_A),
              [this] { selectAll(); });
    addAction(edit, m_mnuCut, "mnuCut", "Αποκοπή", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    addAction(edit, m_mnuCopy, "mnuCopy", "Αντιγραφή", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copy(); });
    addAction(edit, m_mnuPaste, "mnuPaste", "Επικόλληση", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
    addAction(edit, m_mnuDuplicate, "mnuDuplicate", "Δημιουργία αντιγράφου", QKeySequence(Qt::CTRL | Qt::Key_D),
              [this] { duplicate(); });
    deleteMenu->addSeparator();
    addAction(deleteMenu, m_mnuDeleteWithLines, "mnuDeleteWithLines", "Διαγραφή με τις γραμμές",
              QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { deleteWithLines(false); });
    addAction(deleteMenu, m_mnuDeleteAndJoin, "mnuDeleteAndJoin", "Διαγραφή και ένωση",
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), [this] { deleteWithLines(true); });

    // A run disables the menus; their keys must stop working with them.
    auto follow = [](QMenu *menu, std::initializer_list<QAction *> actions) {
        // The actions are copied into a vector because the array behind an initializer_list does
        // not outlive the call, while this lambda runs again at every later change of the menu.
        auto update = [menu, actions = std::vector<QAction *>(actions)] {
            for (QAction *a : actions)
                a->setEnabled(menu->menuAction()->isEnabled());
        };
        QObject::connect(menu->menuAction(), &QAction::changed, menu, update);
        // The signal reports later changes only, so the present state is taken over here.
        update();
    };
    follow(edit, {m_mnuSelectAll, m_mnuCut, m_mnuCopy, m_mnuPaste, m_mnuDuplicate});
    follow(deleteMenu, {m_mnuDeleteWithLines, m_mnuDeleteAndJoin});
}

void GroupEditCommands::selectAll()
{
    m_selection.selectAll();
    // The selector goes to the block the document names as selected once the group is chosen; with
    // none, it is left as it was.
    if (const cBlock *block = m_doc.theBlockCollection.blockAtElement(m_doc.iSelected()))
        m_main.setSelector(block);
}

bool GroupEditCommands::copy()
{
    const QStringList tags = m_selection.tags();
    if (tags.isEmpty())
        return false;
    const QString text = ChartClipboard::chartText(m_doc, QSet<QString>(tags.begin(), tags.end()));
    auto *data = new QMimeData;
    // The same chart is offered in two forms: encoded bytes under the program's own type, which
    // paste prefers, and plain text for other programs.
    data->setData(ChartClipboard::mimeType(), CodePage::encodeFile(text));
    data->setText(text);
    // The clipboard takes ownership of data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    m_main.writeLog(QStringLiteral("Αντιγραφή αντικειμένων: ") + QString::number(tags.size()));
    return true;
}

void GroupEditCommands::cut()
{
    // Nothing is deleted unless the copy was made. A successful cut therefore logs twice: first
    // the copy, then the cut.
    if (!copy())
        return;
    // Read before the deletion, as both the command and the count in the log need the tags of
    // blocks that are about to go.
    const QStringList tags = m_selection.tags();
    if (m_doc.apply(std::make_unique<DeleteWithLines>(tags, false)))
        m_main.writeLog(QStringLiteral("Αποκοπή αντικειμένων: ") + QString::number(tags.size()));
}

std::optional<QPointF> GroupEditCommands::pointerOnCanvas() const
{
    QWidget *viewport = m_main.canvas()->viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    // A pointer outside the visible viewport gives no position, and the paste then falls back to
    // the fixed offset.
    if (!viewport->isVisible() || !viewport->rect().contains(at))
        return std::nullopt;
    return m_main.canvas()->mapToScene(at);
}

void GroupEditCommands::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QString text;
    if (data && data->hasFormat(ChartClipboard::mimeType()))
        text = CodePage::decodeFile(data->data(ChartClipboard::mimeType()));
    else if (data && data->hasText())
        text = data->text();
    // If the clipboard holds neither form, the empty text still goes through, so the reader
    // decides how to answer it.
    pasteText(text, pointerOnCanvas());
}

bool GroupEditCommands::pasteText(const QString &text, std::optional<QPointF> at)
{
    ChartFragment fragment;
    QString description;
    // The text is read completely into a fragment before any command is applied, so a refusal
    // leaves the document as it was.
    switch (ChartClipboard::read(text, m_doc, &fragment, &description)) {
    case ChartClipboard::Refusal::None:
        break;
    case ChartClipboard::Refusal::NotAChart:
        m_doc.showMessage(tr("Το πρόχειρο δεν περιέχει διάγραμμα του προγράμματος."));
        return false;
    case ChartClipboard::Refusal::Unreadable:
        m_doc.showMessage(tr("Πρόβλημα στην επικόλληση: ") + QStringLiteral("\r\n") + description);
        return false;
    }
    // With a position, the top-left of the blocks goes there; without one, a block copied from
    // (100, 60) lands at (120, 80).
    PastePlan plan = ChartClipboard::plan(m_doc, fragment, at, QPointF(kPasteOffset, kPasteOffset));
    // Reported before the check for a command, so the user learns the reason even if leaving out
    // the start leaves nothing to paste.
    if (plan.startLeftOut)
        m_doc.showMessage(tr("Το διάγραμμα έχει ήδη αρχή: η αρχή δεν επικολλήθηκε."));
    if (!plan.command)
        return false;
    // Must come before the move below, after which plan.command is null.
    const QStringList tags = plan.command->tags();
    if (!m_doc.apply(std::move(plan.command)))
        return false;
    // The pasted blocks are in the collection only after apply, so their tags can be turned into
    // element indices only now.
    std::vector<int> elements;
    elements.reserve(size_t(tags.size()));
    for (const QString &tag : tags)
        elements.push_back(m_doc.theBlockCollection.getIndexFromTag(tag));
    m_selection.select(elements);
    if (const cBlock *block = m_doc.theBlockCollection.blockAtElement(m_doc.iSelected()))
        m_main.setSelector(block);
    m_main.writeLog(QStringLiteral("Επικόλληση αντικειμένων: ") + QString::number(tags.size()));
    return true;
}

void GroupEditCommands::duplicate()
{
    const QStringList tags = m_selection.tags();
    if (tags.isEmpty())
        return;
    // A duplicate takes the same route as a paste, with the same checks and messages. Passing no
    // position makes it use the offset wherever the pointer is.
    pasteText(ChartClipboard::chartText(m_doc, QSet<QString>(tags.begin(), tags.end())), std::nullopt);
}

void GroupEditCommands::deleteWithLines(bool join)
{
    const QStringList tags = m_selection.tags();
    if (tags.isEmpty())
        return;
    if (!m_doc.apply(std::make_unique<DeleteWithLines>(tags, join)))
        return;
    // Hidden only after the deletion went through; if apply refuses, the selector and the log stay
    // untouched.
    m_main.scene()->selector()->setVisible(false);
    m_main.writeLog((join ? QStringLiteral("Διαγραφή και ένωση αντικειμένων: ")
                          : QStringLiteral("Διαγραφή αντικειμένων με τις γραμμές: "))
                    + QString::number(tags.size()));
}

} // namespace brenvo
