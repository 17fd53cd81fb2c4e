// The canvas as screen readers see it: one accessible child per block, in chart order, kept in
// step with the chart. Owns the blocks' accessible interfaces and sends the events that tell
// assistive tools about changes: focus to the selected block (to the framed block while a run
// steps), names and descriptions of changed blocks and of blocks whose lines changed, blocks
// added and removed.
#pragma once

#include <QAccessible>
#include <QHash>
#include <QObject>
#include <functional>
#include <vector>

namespace brenvo {

class BlockAccessible;
class CanvasKeyboard;
class CanvasView;
class Document;
class RunController;
class cBlock;
class cLine;

class CanvasAccessibility : public QObject
{
    Q_OBJECT
public:
    // Follows doc as shown on canvas (and the run's framed block); becomes a child of canvas.
    CanvasAccessibility(Document &doc, CanvasView *canvas, RunController *run, CanvasKeyboard *keyboard);
    ~CanvasAccessibility() override;

    // The accessibility of `canvas`, or nullptr when it has none.
    static CanvasAccessibility *of(const CanvasView *canvas);

    Document &document() const { return m_doc; }
    CanvasView *canvas() const { return m_canvas; }
    CanvasKeyboard *keyboard() const { return m_keyboard; }

    // The blocks shown, in chart order.
    const std::vector<cBlock *> &blocks() const;
    // The interface of block `block` (made on first use), nullptr for a block not shown.
    BlockAccessible *interfaceOf(cBlock *block);
    // Position of `block` among blocks(), -1 when not there.
    int indexOf(const cBlock *block) const;
    // The block that holds the focus: the framed one while a run is active, the selected one
    // while the canvas has the keyboard focus; nullptr otherwise.
    const cBlock *focusedBlock() const;
    // Whether `block` is the selected block.
    bool isSelected(const cBlock *block) const;
    // Whether `block` holds a breakpoint.
    bool hasBreakpoint(const cBlock *block) const;
    // Also hands every event sent to `observer` (tests watch them where no assistive tool runs
    // and Qt therefore delivers none); nullptr stops it.
    using Observer = std::function<void(QAccessibleEvent *)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether events are worth sending: an assistive tool is active, or blocks were asked for.
    bool listening() const;
    // Sends the event to assistive tools (and to the observer).
    void deliver(QAccessibleEvent *event);
    void blockAdded(cBlock *block);
    void blockChanged(cBlock *block);
    void blockAboutToBeRemoved(cBlock *block);
    void lineChanged(const cLine *line);
    void cleared();
    void selectionChanged();
    void runFramed(const cBlock *block);
    // Sends `type` for block's interface (when one exists and a tool listens).
    void send(cBlock *block, QAccessible::Event type);
    // Focus to the focused block; to `block`.
    void sendFocus();
    void sendFocusTo(const cBlock *block);
    // Announces the block a run is at when another of the program's windows is the active one.
    void announceAway(const cBlock *block);
    // Has `text` spoken without moving the focus (services/announcer).
    void announce(const QString &text);
    void dropInterface(const cBlock *block);
    // Every interface goes, each announced as destroyed while its block still exists: the chart
    // is about to be emptied or replaced as a whole (a load, a chart a run swaps in).
    void dropAll();
    // A chart replaced as a whole is shown: the canvas's children changed, and the focus is
    // announced again when the canvas has it.
    void chartReplaced(bool sameContents);
    // The run paused, stepped or went on: the block it is at holds the focus.
    void runControlsChanged();
    // A breakpoint was set or removed on the selected block.
    void breakpointsChanged();
    void orderChanged();

    Document &m_doc;                   // the chart
    CanvasView *m_canvas;              // the canvas showing it
    RunController *m_run;              // the run that frames blocks, may be nullptr
    CanvasKeyboard *m_keyboard;        // pending Ctrl+K state, may be nullptr
    QHash<const cBlock *, QAccessible::Id> m_ids; // interfaces made so far, by block
    mutable std::vector<cBlock *> m_order; // blocks in chart order, when not stale
    mutable bool m_orderStale = true;  // m_order must be recomputed
    const cBlock *m_runFramed = nullptr; // the block a run framed last
    const cBlock *m_pausedAt = nullptr; // the block a paused run was last announced at
    bool m_observed = false;           // a block's interface was asked for
    int m_announcedSelection = -1;     // the selected element last announced
    Observer m_observer;               // sees every event sent, when set
};

} // namespace brenvo
