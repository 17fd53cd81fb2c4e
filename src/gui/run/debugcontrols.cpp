// Debug controls.
#include "run/debugcontrols.h"

#include "project/document.h"
#include "run/rundebugger.h"
#include "run/runcontroller.h"
#include "run/runcontrols.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace brenvo {

namespace {

// Builds the step buttons and menu actions and connects each to a command of the RunDebugger
// reached through the RunController. Commands go out by click or trigger, and state comes back
// through update(), which asks the run and its debugger afresh instead of keeping a copy. It runs
// on the run's controlsChanged, on the document's historyChanged and just before the step-back tip
// appears.
const QColor kInk(0x20, 0x40, 0xa0);

// Step over: an arc over a bar; step back: a bar and a triangle pointing left.
QIcon debugIcon(bool back)
{
    const int s = 16;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    if (back) {
        p.drawRect(2, 2, 3, 12);
        QPainterPath tri;
        tri.moveTo(14, 2);
        tri.lineTo(6, 8);
        tri.lineTo(14, 14);
        tri.closeSubpath();
        p.fillPath(tri, kInk);
    } else {
        p.drawRect(11, 9, 3, 6);
        // The bar above is filled without an outline; the arc is the reverse, stroked with a 2
        // pixel pen and not filled.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 2));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so 180
        // * 16 is the upper half. The rectangle is centred on (7, 9), so the arc ends at (12, 9),
        // the middle of the arrow tip's upper edge.
        p.drawArc(QRect(2, 3, 10, 12), 0, 180 * 16);
        QPainterPath tip;
        tip.moveTo(9, 9);
        tip.lineTo(15, 9);
        tip.lineTo(12, 12);
        tip.closeSubpath();
        p.fillPath(tip, kInk);
    }
    return QIcon(pm);
}

QPushButton *makeButton(const char *name, bool back, const QString &tip)
{
    auto *b = new QPushButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setIcon(debugIcon(back));
    // Like the other run buttons: takes the focus only by Tab, never from the canvas with a
    // click; as narrow as a glyph.
    b->setFocusPolicy(Qt::TabFocus);
    // Measured after the icon is set, because the size hint depends on it.
    b->setFixedWidth(b->sizeHint().height() + 2);
    return b;
}

} // namespace

// Nothing in this class deletes the two buttons, so the widget they are placed in has to own them.
DebugControls::DebugControls(RunController &run, Document &doc, QObject *parent)
    : QObject(parent)
    , m_run(run)
    , m_cmdStepOver(makeButton("cmdStepOver", false, QStringLiteral("Βήμα χωρίς είσοδο")))
    , m_cmdStepBack(makeButton("cmdStepBack", true, QStringLiteral("Βήμα πίσω")))
    , m_mnuBreakpoint(RunControls::makeAction(this, "mnuBreakpoint", QStringLiteral("Σημείο διακοπής"),
                                              QKeySequence(Qt::Key_F9)))
    , m_mnuContinue(RunControls::makeAction(this, "mnuContinue", QStringLiteral("Συνέχεια"), QKeySequence(Qt::Key_F8)))
    , m_mnuRunToHere(RunControls::makeAction(this, "mnuRunToHere", QStringLiteral("Εκτέλεση ως εδώ"),
                                             QKeySequence(Qt::CTRL | Qt::Key_F9)))
    , m_mnuStepOver(RunControls::makeAction(this, "mnuStepOver", QStringLiteral("Βήμα χωρίς είσοδο"),
                                            QKeySequence(Qt::CTRL | Qt::Key_F6)))
    , m_mnuStepBack(RunControls::makeAction(this, "mnuStepBack", QStringLiteral("Βήμα πίσω"),
                                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)))
{
    // F5 continues a paused run too ("Εκκίνηση" is disabled while a run is active).
    m_mnuContinue->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    // The lambdas hold this reference, so the debugger must live as long as these controls. With
    // `this` as context the connections end when the controls are destroyed.
    RunDebugger &debugger = run.debugger();
    connect(m_cmdStepOver, &QPushButton::clicked, this, [&debugger] { debugger.stepOverCommand(); });
    connect(m_cmdStepBack, &QPushButton::clicked, this, [&debugger] { debugger.stepBackCommand(); });
    connect(m_mnuBreakpoint, &QAction::triggered, this, [&debugger] { debugger.toggleBreakpointCommand(); });
    connect(m_mnuContinue, &QAction::triggered, this, [&debugger] { debugger.continueCommand(); });
    connect(m_mnuRunToHere, &QAction::triggered, this, [&debugger] { debugger.runToHereCommand(); });
    connect(m_mnuStepOver, &QAction::triggered, this, [&debugger] { debugger.stepOverCommand(); });
    connect(m_mnuStepBack, &QAction::triggered, this, [&debugger] { debugger.stepBackCommand(); });
    connect(&run, &RunController::controlsChanged, this, &DebugControls::update);
    // An edit while paused empties the step history.
    connect(&doc, &Document::historyChanged, this, &DebugControls::update);
    m_cmdStepBack->installEventFilter(this);
    // Sets the first state, as no signal need have arrived yet.
    update();
}

bool DebugControls::eventFilter(QObject *watched, QEvent *event)
{
    // Refreshes the tip but does not consume the event: the base filter returns false, so the
    // button goes on to show the text just set.
    if (watched == m_cmdStepBack && event->type() == QEvent::ToolTip)
        update();
    return QObject::eventFilter(watched, event);
}

QList<QWidget *> DebugControls::barWidgets() const
{
    return {m_cmdStepOver, m_cmdStepBack};
}

QList<QAction *> DebugControls::runActions() const
{
    return {m_mnuBreakpoint, m_mnuContinue, m_mnuRunToHere, m_mnuStepOver, m_mnuStepBack};
}

void DebugControls::update()
{
    // The pause state counts only while a run is active, so both are needed.
    const bool paused = m_run.isRunActive() && m_run.pauseChecked();
    m_cmdStepOver->setEnabled(paused);
    m_mnuStepOver->setEnabled(paused);
    m_mnuContinue->setEnabled(paused);
    // Asked of the debugger separately, since stepping back depends on its history and not on the
    // pause test above. The breakpoint and run-to-here actions are not switched here at all.
    const bool back = m_run.debugger().canStepBack();
    m_cmdStepBack->setEnabled(back);
    m_mnuStepBack->setEnabled(back);
    m_cmdStepBack->setToolTip(m_run.debugger().stepBackTip());
}

} // namespace brenvo
