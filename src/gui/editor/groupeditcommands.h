// The editing commands that act on the blocks selected together: select all, copy, cut, paste
// and duplicate (menu "Τροποποίηση", exactly Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D) and the
// two deletions that take lines along (menu "Διαγραφή": "Διαγραφή με τις γραμμές" Ctrl+Del,
// "Διαγραφή και ένωση" Ctrl+Shift+Del). Copied blocks go to the system clipboard as the bytes of
// a project file (application/x-brenvo-chart) and as the same chart in plain text; pasting
// reads either back with the project file reader, so a hostile clipboard is refused like a
// broken file and changes nothing.
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

class QAction;
class QKeySequence;
class QMenu;

namespace brenvo {

class Document;
class SelectionSet;
class frmMain;

class GroupEditCommands : public QObject
{
    Q_OBJECT
public:
    GroupEditCommands(frmMain &main, SelectionSet &selection, QObject *parent = nullptr);

    // Appends the commands to the two menus; they are enabled while the menus are.
    void addToMenus(QMenu *edit, QMenu *deleteMenu);

    void selectAll();
    // Puts the selected blocks and the lines between them on the clipboard; false when none is
    // selected.
    bool copy();
    void cut();
    // Pastes the clipboard's chart at the pointer when it is over the canvas, else 20 pixels
    // down and right of where the blocks stood.
    void paste();
    // Pastes a chart text (as the clipboard would hold it); the top-left of the blocks lands at
    // `at` when given. False, with a message and no change, when nothing could be pasted.
    bool pasteText(const QString &text, std::optional<QPointF> at);
    // A copy of the selected blocks 20 pixels down and right, leaving the clipboard alone.
    void duplicate();
    // Deletes the selected blocks with every line that touches them; with `join`, a block with
    // exactly one line in and one out has its source joined to its target instead.
    void deleteWithLines(bool join);

    // How far from the originals a paste without a pointer on the canvas lands.
    static constexpr double kPasteOffset = 20.0;

private:
    // The pointer's canvas position when it is over the canvas.
    std::optional<QPointF> pointerOnCanvas() const;
    void addAction(QMenu *menu, QAction *&slot, const char *name, const char *text, const QKeySequence &keys,
                   const std::function<void()> &handler);

    frmMain &m_main;             // the editor
    Document &m_doc;             // its chart
    SelectionSet &m_selection;   // the blocks selected together
    QAction *m_mnuSelectAll = nullptr;      // "Επιλογή όλων"
    QAction *m_mnuCopy = nullptr;           // "Αντιγραφή"
    QAction *m_mnuCut = nullptr;            // "Αποκοπή"
    QAction *m_mnuPaste = nullptr;          // "Επικόλληση"
    QAction *m_mnuDuplicate = nullptr;      // "Δημιουργία αντιγράφου"
    QAction *m_mnuDeleteWithLines = nullptr; // "Διαγραφή με τις γραμμές"
    QAction *m_mnuDeleteAndJoin = nullptr;  // "Διαγραφή και ένωση"
};

} // namespace brenvo
