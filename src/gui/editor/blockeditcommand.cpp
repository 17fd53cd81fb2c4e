// Edit command.
#include "editor/blockeditcommand.h"

#include "dialogs/blockdialogs.h"
#include "dialogs/frmdlgaction.h"
#include "dialogs/frmdlgfunction.h"
#include "dialogs/frmdlggeneral.h"
#include "dialogs/frmdlgif.h"
#include "dialogs/frmdlginput.h"
#include "dialogs/frmdlgoutput.h"
#include "editor/blockitem.h"
#include "editor/chartscene.h"
#include "editor/frmmain.h"
#include "model/actiontable.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace brenvo {

namespace {
// Separates the parameters and the action in a log line, so the parameters x, y and 5 with the
// action ADD read x_y_5_ADD.
const QChar kJoin = QLatin1Char('_');
} // namespace

BlockEditCommand::BlockEditCommand(frmMain &window, BlockDialogs &dialogs)
    : m_window(window)
    , m_dialogs(dialogs)
{
}

QString BlockEditCommand::logPrefix()
{
    return QStringLiteral("Τροποποίηση αντικειμένου:    ");
}

// Looks the block up by tag on each call, so callers see what the collection holds at that moment
// and must allow for nullptr.
const cBlock *BlockEditCommand::current(const QString &tag) const
{
    return m_window.document().theBlockCollection.item(tag);
}

// Runs in three steps: find the selected block, either refuse it with a message or pass it to
// editWithDialog, then refresh the canvas. The refresh also follows a refusal; only a chart held
// by a run or a missing selection returns before it.
void BlockEditCommand::run()
{
    Document &doc = m_window.document();
    // The chart a run shows is read-only: no dialog opens on it.
    if (doc.isHeldByRun())
        return;
    // An index of -1 means nothing is selected and is never looked up. An index that yields no
    // block ends in the same message.
    cBlock *block = doc.iSelected() == -1 ? nullptr : doc.theBlockCollection.blockAtElement(doc.iSelected());
    if (!block) {
        doc.showMessage(QCoreApplication::translate("BlockEditCommand", "Δεν έχετε επιλέξει αντικείμενο!"));
        return;
    }
    // Copied before any dialog opens, because the block is found again by this tag afterwards
    // instead of through the old pointer.
    const QString tag = block->TagID();
    const ActionKind kind = ActionTable::kindOf(block->zAction);
    // These kinds have an action code the table knows but nothing to edit, so they get a message
    // of their own, apart from unknown codes.
    if (kind == ActionKind::Intersection || kind == ActionKind::Stop)
        doc.showMessage(block->zAction + QCoreApplication::translate("BlockEditCommand", " δεν μπορεί να τροποποιηθεί!"));
    else if (kind == ActionKind::Unknown)
        doc.showMessage(QCoreApplication::translate("BlockEditCommand",
                                                    "Δεν επιτρέπεται η τροποποίηση ιδιοτήτων για αυτό το αντικείμενο: ")
                        + block->zAction + QLatin1Char('.'));
    else
        editWithDialog(*block);

    // A new caption may have widened the block: show its size, caption and lines.
    doc.theLineCollection.updateAllLines();
    cBlock *after = doc.theBlockCollection.item(tag);
    // Also called with nullptr when the tag no longer finds a block; the item redraw below is then
    // skipped.
    m_window.setSelector(after);
    if (after) {
        if (BlockItem *item = m_window.scene()->blockItem(after->elementIndex()))
            item->update();
    }
}

// Each case loads its dialog, fills it from the copied parameters and shows it modally. After
// showModal the block is reached only through its tag, never through the reference.
void BlockEditCommand::editWithDialog(cBlock &block)
{
    const QString tag = block.TagID();
    const ActionKind kind = ActionTable::kindOf(block.zAction);
    // Copies of the values before the edit: they fill the dialogs and supply the log lines written
    // ahead of them.
    const QString p1 = block.zParam1, p2 = block.zParam2, p3 = block.zParam3;
    // "After" lines show the parameters the block holds once the dialog has returned.
    auto logAfter = [&](const QString &name, bool withThird, bool withAction) {
        // Nothing is logged when the tag finds no block. The result of showModal is not consulted,
        // so a dialog closed without changes still logs the parameters as they stand.
        const cBlock *b = current(tag);
        if (!b)
            return;
        QString text = logPrefix() + name + b->zParam1 + kJoin + b->zParam2;
        if (withThird)
            text += kJoin + b->zParam3;
        if (withAction)
            text += kJoin + b->zAction;
        m_window.writeLog(text);
    };
    // The trailing blank parts the word from the first parameter, since the log text is put
    // together without adding one.
    const QString action = QStringLiteral("Ενέργεια ");

    switch (kind) {
    case ActionKind::Start: {
        frmDlgGeneral &d = m_dialogs.loadStart();
        d.txtLocalVars()->setText(p1);
        m_dialogs.showModal(d, true);
        // Logged here and not through logAfter, which always writes two parameters; this line
        // carries just the first.
        if (const cBlock *b = current(tag))
            m_window.writeLog(logPrefix() + QStringLiteral("Αρχή ") + b->zParam1);
        break;
    }
    case ActionKind::Definition: {
        frmDlgAction &d = m_dialogs.loadAction();
        d.fillDefinition(p1, p2);
        d.selectPageByKey(QStringLiteral("DEFINITION"));
        m_dialogs.showModal(d, true);
        logAfter(action, false, false);
        break;
    }
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide: {
        // Logged before the dialog opens, so the line holds the old values: x, y, 5 and ADD give
        // "Ενέργεια x_y_5_ADD" after the prefix.
        m_window.writeLog(logPrefix() + action + p1 + kJoin + p2 + kJoin + p3 + kJoin + block.zAction);
        frmDlgAction &d = m_dialogs.loadAction();
        // The four operations share one page, so the kind goes along to tell them apart.
        d.fillArithmetic(p1, kind, p2, p3);
        d.selectPageByKey(QStringLiteral("ARITHMETIC"));
        m_dialogs.showModal(d, true);
        break;
    }
    case ActionKind::Join:
    case ActionKind::Comp: {
        frmDlgAction &d = m_dialogs.loadAction();
        d.fillStrings(p1, kind, p2, p3);
        d.selectPageByKey(QStringLiteral("STRINGS"));
        m_dialogs.showModal(d, true);
        logAfter(action, true, true);
        break;
    }
    // This case writes no log line of its own, before or after the dialog.
    case ActionKind::Sql: {
        frmDlgAction &d = m_dialogs.loadAction();
        d.fillSql(p1, p2);
        d.selectPageByKey(QStringLiteral("SQL"));
        m_dialogs.showModal(d, true);
        break;
    }
    case ActionKind::Input: {
        frmDlgInput &d = m_dialogs.loadInput();
        d.fill(p1, p2);
        m_dialogs.showModal(d, true);
        logAfter(QStringLiteral("Διάβασε "), false, false);
        break;
    }
    case ActionKind::Output: {
        frmDlgOutput &d = m_dialogs.loadOutput();
        d.fill(p1, p2);
        m_dialogs.showModal(d, true);
        logAfter(QStringLiteral("Γράψε "), false, false);
        break;
    }
    case ActionKind::IfEqual:
    case ActionKind::IfLess:
    case ActionKind::IfGreater:
    case ActionKind::IfGreaterEqual:
    case ActionKind::IfLessEqual:
    case ActionKind::IfDifferent: {
        // As with arithmetic, the line records the condition before the edit, here with two
        // parameters and the action code.
        m_window.writeLog(logPrefix() + QStringLiteral("Δομή επιλογής ") + p1 + kJoin + p2 + kJoin + block.zAction);
        frmDlgIf &d = m_dialogs.loadCondition();
        d.fill(p1, kind, p2);
        m_dialogs.showModal(d, true);
        break;
    }
    case ActionKind::Function: {
        frmDlgFunction &d = m_dialogs.loadFunction();
        d.fill(p1, p2, p3);
        m_dialogs.showModal(d, true);
        logAfter(QStringLiteral("Συνάρτηση "), true, false);
        break;
    }
    case ActionKind::Window:
        // The designer is a callable that may be unset, so it is tested before the call; without
        // one the command opens nothing for this block.
        if (m_dialogs.windowDesigner())
            m_dialogs.windowDesigner()(&block, false);
        break;
    // Intersection, Stop and Unknown were already turned away in run, so they do not get here by
    // that path.
    default:
        break;
    }
}

} // namespace brenvo
