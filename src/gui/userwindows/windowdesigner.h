// Opening the window designer on a window block, as placing or editing one does: the designer
// is filled from the block, shown modally, and its OK writes the definition into the block as
// one edit of the chart (one undo step). Its hidden Java Test button leads to the Java export.
#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace brenvo {

class Document;
class cBlock;
class frmDlgWindow;

class WindowDesigner
{
public:
    WindowDesigner(QWidget *owner, Document &doc);

    // The names the flow boxes offer, asked each time the designer opens (recent flows).
    void setKnownNames(std::function<QStringList()> names) { m_knownNames = std::move(names); }
    // Called on OK with each non-empty flow name of the four boxes (the recent list).
    void setAddRecent(std::function<void(const QString &)> add) { m_addRecent = std::move(add); }
    // Runs with the designer before it is shown (tests drive the dialog from here).
    void setBeforeShow(std::function<void(frmDlgWindow &)> hook) { m_beforeShow = std::move(hook); }

    // Designs the block's window: a newly placed block starts from an empty window, an existing
    // one from its definition. Returns whether OK wrote the block.
    bool edit(cBlock *block, bool placing);

private:
    QWidget *m_owner;                                 // owner of the dialogs
    Document &m_doc;                                  // the chart edited
    std::function<QStringList()> m_knownNames;        // names offered by the flow boxes
    std::function<void(const QString &)> m_addRecent; // records a used flow name
    std::function<void(frmDlgWindow &)> m_beforeShow; // test hook
};

} // namespace brenvo
