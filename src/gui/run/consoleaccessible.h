// The console screen as an accessible terminal: its text (every line shown, the line being read
// with its prompt) through the text interface, and text events as the run prints and the
// student types; each line shown is also announced (services/announcer), so a screen reader
// speaks the output as it comes wherever its focus is.
#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace brenvo {

class frmScreen;

class ConsoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ConsoleAccessible(frmScreen *screen);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface: the screen's text, read only, the caret at its end.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Starts telling assistive tools about the screen's changes (once per screen).
    static void announceChanges(frmScreen *screen);
    // Also hands every event the screen's changes send to `observer` (tests watch them where no
    // assistive tool runs and Qt therefore delivers none); nullptr stops it.
    using Observer = std::function<void(QAccessibleEvent *)>;
    static void setObserver(frmScreen *screen, Observer observer);

private:
    frmScreen *screen() const;
};

} // namespace brenvo
