// Block dialogs: life cycle, placement and writing.
#include "dialogs/blockdialogs.h"

#include "commands/setblockcontent.h"

#include "dialogs/frmdlgaction.h"
#include "dialogs/frmdlgfunction.h"
#include "dialogs/frmdlggeneral.h"
#include "dialogs/frmdlgif.h"
#include "dialogs/frmdlginput.h"
#include "dialogs/frmdlgoutput.h"
#include "dialogs/frmlists.h"
#include "project/document.h"

#include <memory>

namespace brenvo {

// Loads, shows and unloads the block dialogs and carries what they write into the document. Each
// dialog has a QPointer slot: load fills an empty one, and unload deletes the dialog, which turns
// the slot null by itself. Placing a block runs from fillPlacedBlock through a load method to
// showModal. The dialogs look up their block with selectedTag and contentOf and hand the result to
// writeBlock, which applies it as a command and then emits blockWritten.
BlockDialogs::BlockDialogs(QWidget *owner, Document &doc)
    : QObject(owner)
    , m_owner(owner)
    , m_doc(doc)
    , m_lists(new frmLists(owner))
{
}

// A slot whose dialog is already gone is null, and deleting null does nothing.
BlockDialogs::~BlockDialogs()
{
    // The dialogs belong to the owner window; take them down with the lists they read.
    delete m_action;
    delete m_condition;
    delete m_input;
    delete m_output;
    delete m_function;
    delete m_start;
    delete m_lists;
}

frmDlgAction *BlockDialogs::actionDialog() const
{
    return m_action;
}

frmDlgIf *BlockDialogs::conditionDialog() const
{
    return m_condition;
}

frmDlgInput *BlockDialogs::inputDialog() const
{
    return m_input;
}

frmDlgOutput *BlockDialogs::outputDialog() const
{
    return m_output;
}

frmDlgFunction *BlockDialogs::functionDialog() const
{
    return m_function;
}

frmDlgGeneral *BlockDialogs::startDialog() const
{
    return m_start;
}

// Only the empty slot tells that a dialog is unloaded, so the first call after unload builds a new
// one without the old values.
template <class T>
T &BlockDialogs::load(QPointer<T> &slot)
{
    if (!slot)
        slot = new T(*this, m_owner);
    return *slot;
}

frmDlgAction &BlockDialogs::loadAction()
{
    return load(m_action);
}

frmDlgIf &BlockDialogs::loadCondition()
{
    return load(m_condition);
}

frmDlgInput &BlockDialogs::loadInput()
{
    return load(m_input);
}

frmDlgOutput &BlockDialogs::loadOutput()
{
    return load(m_output);
}

frmDlgFunction &BlockDialogs::loadFunction()
{
    return load(m_function);
}

frmDlgGeneral &BlockDialogs::loadStart()
{
    return load(m_start);
}

void BlockDialogs::unload(BlockDialog &dialog)
{
    // The pointers to it are QPointers and become null.
    delete &dialog;
}

bool BlockDialogs::showModal(BlockDialog &dialog, bool unloadAfter)
{
    const bool ok = dialog.exec() == QDialog::Accepted;
    // From here the reference may be dangling: a caller may use the dialog again only when OK was
    // pressed and unloadAfter is false.
    if (!ok || unloadAfter)
        unload(dialog);
    return ok;
}

// Only the window designer receives block itself. The other dialogs write to the selected block,
// so block must be selected before the call. An unknown kind does nothing.
void BlockDialogs::fillPlacedBlock(const QString &kind, cBlock *block)
{
    if (kind == QLatin1String("ACTION"))
        showModal(loadAction(), false);
    else if (kind == QLatin1String("INPUT"))
        showModal(loadInput(), false);
    else if (kind == QLatin1String("OUTPUT"))
        showModal(loadOutput(), false);
    else if (kind == QLatin1String("JUNCTION"))
        showModal(loadCondition(), false);
    else if (kind == QLatin1String("FUNCTION"))
        showModal(loadFunction(), false);
    else if (kind == QLatin1String("WINDOW") && m_windowDesigner)
        m_windowDesigner(block, true);
}

QString BlockDialogs::selectedTag() const
{
    const cBlock *block = m_doc.theBlockCollection.blockAtElement(m_doc.iSelected());
    return block ? block->TagID() : QString();
}

bool BlockDialogs::hasBlock(const QString &tag) const
{
    return !tag.isEmpty() && m_doc.theBlockCollection.item(tag) != nullptr;
}

BlockContent BlockDialogs::contentOf(const QString &tag) const
{
    const cBlock *block = tag.isEmpty() ? nullptr : m_doc.theBlockCollection.item(tag);
    if (!block)
        return BlockContent();
    // Filled by position, so the order here must match the members of BlockContent.
    return BlockContent{block->zAction, block->zParam1, block->zParam2, block->zParam3};
}

bool BlockDialogs::writeBlock(const QString &tag, const BlockContent &content)
{
    if (!hasBlock(tag))
        return false;
    // One command, so one undo step (together with the placement when a block is being placed).
    const bool changed = m_doc.apply(std::make_unique<SetBlockContent>(tag, content));
    // Emitted even when apply reports no change; a missing block has already returned without it.
    emit blockWritten(tag);
    return changed;
}

void BlockDialogs::markModified()
{
    m_doc.setModified(true);
}

} // namespace brenvo
