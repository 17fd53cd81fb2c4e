// The edit command (button "Αλλαγή", double click on a block): opens the dialog that belongs to
// the selected block's action, filled from its parameters and on the matching page or operator,
// writes the run-log line before or after the dialog as the action asks, unloads the dialog, and
// shows the block's new caption, size and lines.
#pragma once

#include <QString>

namespace brenvo {

class BlockDialogs;
class cBlock;
class frmMain;

class BlockEditCommand
{
public:
    BlockEditCommand(frmMain &window, BlockDialogs &dialogs);

    // Edits the selected block.
    void run();

    // The log text that opens every line of the command (four blanks after the colon).
    static QString logPrefix();

private:
    // Shows the block's dialog and writes its log line; the dialog writes the block on OK.
    void editWithDialog(cBlock &block);
    // The block with this tag as it is now, or nullptr.
    const cBlock *current(const QString &tag) const;

    frmMain &m_window;        // the main window: chart, run log, canvas
    BlockDialogs &m_dialogs;  // the dialogs to show
};

} // namespace brenvo
