// Opening the window designer on a block.
#include "userwindows/windowdesigner.h"

#include "commands/blockcontent.h"
#include "commands/setblockcontent.h"
#include "model/cblock.h"
#include "project/document.h"
#include "userwindows/frmdlgwindow.h"
#include "userwindows/frmjavatest.h"
#include "services/windowplacement.h"

#include <QWidget>

namespace brenvo {

// Keeps the dialog on the stack of edit() and joins it to the document by callbacks that run while
// exec() blocks. The optional hooks are read during edit(), so they must be set before it.
WindowDesigner::WindowDesigner(QWidget *owner, Document &doc)
    : m_owner(owner), m_doc(doc)
{
}

bool WindowDesigner::edit(cBlock *block, bool placing)
{
    if (!block)
        return false;
    const QString tag = block->TagID();
    frmDlgWindow dlg(m_owner, m_doc.twipsPerPixel());
    if (!placing) {
        dlg.setWindowPARAMS(block->zParam1, block->zParam3);
        dlg.loadObjects(block->zParam2);
    }
    if (m_knownNames)
        dlg.setKnownNames(m_knownNames());
    bool written = false;
    // The block is addressed by its tag, not its pointer. Size, objects and events go in the order
    // in which zParam1, zParam2 and zParam3 were read above. Capturing locals by reference holds
    // because dlg and written outlive exec().
    dlg.setDefinitionWriter([this, tag, &written, &dlg](const WindowDefinition::Texts &t) {
        m_doc.apply(std::make_unique<SetBlockContent>(tag, BlockContent{QStringLiteral("WINDOW"), t.size, t.objects, t.events}));
        written = true;
        if (m_addRecent)
            for (const QString &name : dlg.flowNames())
                if (!name.isEmpty())
                    m_addRecent(name);
    });
    dlg.setJavaTest([this, &dlg] {
        frmJavaTest java(&dlg, m_doc);
        java.exec();
    });
    // The designer opens in the middle of the screen the editor is on.
    WindowPlacement::centreOnScreen(&dlg);
    if (m_beforeShow)
        m_beforeShow(dlg);
    dlg.exec();
    // True once the writer has run, whatever exec() returned.
    return written;
}

} // namespace brenvo
