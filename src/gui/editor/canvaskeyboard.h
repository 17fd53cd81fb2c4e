// The canvas driven from the keyboard: Tab / Shift+Tab walk the blocks in chart order, Down /
// Up follow the selected block's outgoing / incoming line, Right / Left a decision's "Ναι" /
// "Όχι" branch, Home selects the start block, Enter edits the selected block, Ctrl+arrows move
// it by 10 pixels (one undo step for a run of presses). Insert ("Νέο αντικείμενο μετά...")
// places a block of a chosen kind below the selected one, joined to it; Ctrl+K ("Σύνδεση
// με...") lets the next walk choose a target that Enter joins to the selected block, Esc
// cancels. The selection is the keyboard focus: framed and scrolled into view. Up at a block
// that lines from several blocks reach offers them in a menu; a key that moves nothing says why
// (on the status bar and in the canvas's description for screen readers). None of this acts
// while a run is active: keys then go to the console as they always did.
#pragma once

#include "model/chartwalk.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace brenvo {

class frmMain;
class cBlock;

class CanvasKeyboard : public QObject
{
    Q_OBJECT
public:
    // Distance a Ctrl+arrow press moves the selected block, in canvas pixels.
    static constexpr int kMoveStep = 10;
    // Vertical room left between a block and the one Insert places below it.
    static constexpr int kInsertGap = 40;

    explicit CanvasKeyboard(frmMain &window);

    // The menu commands "Νέο αντικείμενο μετά..." (Insert), "Νέο αντικείμενο στο «Όχι»..."
    // (Shift+Insert) and "Σύνδεση με..." (Ctrl+K), for the menu "Τροποποίηση".
    QList<QAction *> editActions() const;
    QAction *insertAction() const { return m_insert; }
    QAction *insertNoAction() const { return m_insertNo; }
    QAction *connectAction() const { return m_connect; }

    // Makes element `index` the selected block (the one selected before becomes the previous
    // one), frames it and scrolls it into view. False when the element shows no block.
    bool select(int index);
    // Places a block after the selected one, as Insert (Branch::Yes/None) or Shift+Insert
    // (Branch::No) does: asks for the kind, places, joins, opens the block's dialog.
    void insertAfter(ChartWalk::Branch branch);
    // Ctrl+K: the selected block becomes the source of a line whose target the next walk chooses.
    void startConnect();
    // The block a pending Ctrl+K joins from; nullptr when none is pending.
    const cBlock *connectSource() const;
    // Why the last key moved nothing; empty once a key moved the selection.
    QString notice() const { return m_notice; }
    // The menu Up opened to choose among several incoming lines, while it is open.
    QMenu *incomingMenu() const;

signals:
    // A key moved nothing; notice() says why.
    void noticeGiven();
    // A Ctrl+K connection began or ended.
    void connectModeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Handles one key on the canvas; false leaves it to the view.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // Keys act only on an editable, idle chart.
    bool editingAllowed() const;
    // Steps through the chart order from the selected block (+1 Tab, -1 Shift+Tab).
    void walk(int step);
    // Ctrl+Tab / Ctrl+Shift+Tab: the focus goes to the next / previous control of the window.
    void leaveCanvas(bool forward);
    void followOutgoing();
    void followIncoming();
    void followBranch(ChartWalk::Branch branch);
    // Ctrl+arrow: moves the selected block by (dx, dy).
    void moveSelected(int dx, int dy);
    void finishConnect(bool join);
    // The selected block, or nullptr.
    cBlock *selectedBlock() const;
    // Frames the selected block and scrolls it into view (or hides the frame).
    void showSelection();
    // Activates the main window and gives the canvas the keyboard focus (after a dialog).
    void takeFocusBack();
    // Says why a key moved nothing.
    void giveNotice(const QString &text);
    // Offers the blocks in `sources` (the one the walk came from first) in a menu under the
    // selected block; the one chosen is selected.
    void offerSources(const std::vector<const cBlock *> &sources);

    frmMain &m_window;              // the editor: chart, canvas, commands
    QAction *m_insert;              // mnuInsertAfter
    QAction *m_insertNo;            // mnuInsertAfterNo
    QAction *m_connect;             // mnuConnectTo
    int m_connectFrom = 0;          // source element of a pending Ctrl+K, 0 none
    quint64 m_moveGesture = 0;      // the run of Ctrl+arrow presses under way, 0 none
    quint64 m_gestureCount = 0;     // numbers the runs of presses
    QString m_notice;               // why the last key moved nothing
    QPointer<QMenu> m_incomingMenu; // Up's choice among incoming lines, while open
};

} // namespace brenvo
