// The block dialogs of the main window and their life cycle: a dialog is loaded when first
// needed, OK hides it with its values kept, its close box (or Escape) unloads it, and the edit
// command unloads it after use, so the next showing starts afresh. Here placement finds the
// dialog of a toolbar kind, and every OK reaches the chart through writeBlock.
#pragma once

#include "commands/blockcontent.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace brenvo {

class BlockDialog;
class Document;
class cBlock;
class frmDlgAction;
class frmDlgFunction;
class frmDlgGeneral;
class frmDlgIf;
class frmDlgInput;
class frmDlgOutput;
class frmLists;

class BlockDialogs : public QObject
{
    Q_OBJECT
public:
    BlockDialogs(QWidget *owner, Document &doc);
    ~BlockDialogs() override;

    // The recent lists (the hidden form frmLists), alive as long as this object.
    frmLists &lists() const { return *m_lists; }
    Document &document() const { return m_doc; }

    // The dialogs as loaded now, nullptr when unloaded.
    frmDlgAction *actionDialog() const;
    frmDlgIf *conditionDialog() const;
    frmDlgInput *inputDialog() const;
    frmDlgOutput *outputDialog() const;
    frmDlgFunction *functionDialog() const;
    frmDlgGeneral *startDialog() const;

    // Each loads its dialog when it is not loaded and returns it.
    frmDlgAction &loadAction();
    frmDlgIf &loadCondition();
    frmDlgInput &loadInput();
    frmDlgOutput &loadOutput();
    frmDlgFunction &loadFunction();
    frmDlgGeneral &loadStart();

    // Shows `dialog` modally. With unloadAfter, or when it was closed without OK, it is unloaded
    // on return. Returns whether OK was pressed.
    bool showModal(BlockDialog &dialog, bool unloadAfter);

    // Fills in the selected block, newly placed with the toolbar kind `kind`, through the kind's
    // dialog. A dialog closed without OK leaves the block's action empty.
    void fillPlacedBlock(const QString &kind, cBlock *block);

    // The window designer fills in and edits window blocks; placing: true for a new block.
    using WindowDesigner = std::function<void(cBlock *block, bool placing)>;
    void setWindowDesigner(WindowDesigner designer) { m_windowDesigner = std::move(designer); }
    const WindowDesigner &windowDesigner() const { return m_windowDesigner; }

    // --- What the dialogs use ---

    // The tag of the selected block, empty when none is selected.
    QString selectedTag() const;
    bool hasBlock(const QString &tag) const;
    // The action and parameters block `tag` holds now (empty when there is no such block).
    BlockContent contentOf(const QString &tag) const;
    // The one way a dialog's OK changes the chart: gives block `tag` the content and derives its
    // caption. Returns whether the block changed.
    bool writeBlock(const QString &tag, const BlockContent &content);
    // Marks the chart as changed for an OK that wrote nothing new.
    void markModified();

signals:
    // A block was given new content by a dialog.
    void blockWritten(const QString &tag);

private:
    template <class T>
    T &load(QPointer<T> &slot);
    void unload(BlockDialog &dialog);

    QWidget *m_owner;               // the main window: owner of the dialogs
    Document &m_doc;                // the chart written
    frmLists *m_lists;              // recent lists
    QPointer<frmDlgAction> m_action;       // loaded dialogs (null when unloaded)
    QPointer<frmDlgIf> m_condition;
    QPointer<frmDlgInput> m_input;
    QPointer<frmDlgOutput> m_output;
    QPointer<frmDlgFunction> m_function;
    QPointer<frmDlgGeneral> m_start;
    WindowDesigner m_windowDesigner; // the window designer, when installed
};

} // namespace brenvo
