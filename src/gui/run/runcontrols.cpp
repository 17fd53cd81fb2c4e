// Run controls.
#include "run/runcontrols.h"

#include "run/runcontroller.h"
#include "run/runtrace.h"
#include "services/twips.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace brenvo {

namespace {

// Builds the run buttons, delay bar and menu actions, and ties them both ways to the
// RunController. What the student does goes out as a controller command, and controlsChanged
// brings the controller's state back through update(), so the controls hold no run state of their
// own. Run and stop do not use clicked: an event filter on the two buttons sends their commands
// when a mouse button or key goes down. The pause box and the delay bar are refreshed with their
// signals blocked, otherwise showing the state would send it back as a new command.
enum class Glyph { Run, Stop, Pause, Step };

// The pictures of the graphical buttons, drawn rather than shipped.
QIcon glyphIcon(Glyph glyph)
{
    // All coordinates below are pixels in this 16 by 16 square. The pause bars, for example, cover
    // x 3 to 7 and 9 to 13, which leaves a gap of 2, so a new size means new numbers in each case.
    const int s = 16;
    QPixmap pm(s, s);
    // A new pixmap has undefined contents until it is filled; transparent lets the button's own
    // face show around the glyph.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // With a pen, drawRect would add an outline and the shapes would grow by its width.
    p.setPen(Qt::NoPen);
    switch (glyph) {
    case Glyph::Run: {
        QPainterPath tri;
        tri.moveTo(4, 2);
        tri.lineTo(14, 8);
        tri.lineTo(4, 14);
        tri.closeSubpath();
        p.fillPath(tri, QColor(0x1e, 0x8c, 0x2e));
        break;
    }
    case Glyph::Stop:
        p.setBrush(QColor(0xc0, 0x20, 0x20));
        p.drawRect(3, 3, 10, 10);
        break;
    case Glyph::Pause:
        p.setBrush(QColor(0x20, 0x40, 0xa0));
        p.drawRect(3, 2, 4, 12);
        p.drawRect(9, 2, 4, 12);
        break;
    case Glyph::Step: {
        QPainterPath tri;
        tri.moveTo(2, 2);
        tri.lineTo(10, 8);
        tri.lineTo(2, 14);
        tri.closeSubpath();
        p.fillPath(tri, QColor(0x20, 0x40, 0xa0));
        p.setBrush(QColor(0x20, 0x40, 0xa0));
        p.drawRect(11, 2, 3, 12);
        break;
    }
    }
    return QIcon(pm);
}

QPushButton *makeButton(const char *name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // The top bar's buttons never take the keyboard focus from the canvas with a click; Tab
    // reaches them.
    b->setFocusPolicy(Qt::TabFocus);
    // Glyph buttons pass an empty caption. Fitting them here would pin them to the 12 pixels of
    // the frame, so makeGlyphButton sets their width itself.
    if (!text.isEmpty())
        RunControls::fitToCaption(b);
    return b;
}

QPushButton *makeGlyphButton(const char *name, Glyph glyph, const QString &tip)
{
    QPushButton *b = makeButton(name, QString(), tip);
    b->setIcon(glyphIcon(glyph));
    // Nearly square: a height hint of 24 gives a width of 26. The icon is set first because the
    // size hint takes it into account.
    b->setFixedWidth(b->sizeHint().height() + 2);
    return b;
}

} // namespace

// The width is fixed, not a minimum, so it does not follow later texts: a caption 50 pixels wide
// gives 62, and a changed caption needs another call.
void RunControls::fitToCaption(QPushButton *button)
{
    // The caption and the style's frame around it.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 12);
}

QAction *RunControls::makeAction(QObject *parent, const char *name, const QString &text, const QKeySequence &keys)
{
    auto *a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    // The keys work only in windows where the action is attached to a widget, so a separate
    // top-level window needs the action added to it as well.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

RunControls::RunControls(RunController &run, QObject *parent)
    : QObject(parent)
    , m_run(run)
    , m_cmdRun(makeGlyphButton("cmdRun", Glyph::Run, QStringLiteral("Εκτέλεση")))
    , m_cmdStop(makeGlyphButton("cmdStop", Glyph::Stop, QStringLiteral("Διακοπή")))
    , m_chkPause(makeGlyphButton("chkPause", Glyph::Pause, QStringLiteral("Παύση")))
    , m_cmdNextStep(makeGlyphButton("cmdNextStep", Glyph::Step, QStringLiteral("Βήμα")))
    , m_lblDelay(new QLabel)
    , m_scrollDelay(new QScrollBar(Qt::Horizontal))
    , m_cmdScreen(makeButton("cmdScreen", QStringLiteral("Οθόνη"), QStringLiteral("Οθόνη εκτέλεσης διαγράμματος")))
    , m_cmdVars(makeButton("cmdVars", QStringLiteral("Μεταβλ."), QStringLiteral("Μεταβλητές")))
    , m_cmdStack(makeButton("cmdStack", QStringLiteral("Στοίβα"), QStringLiteral("Στοίβα")))
    , m_mnuStart(makeAction(this, "mnuStart", QStringLiteral("Εκκίνηση"), QKeySequence(Qt::Key_F5)))
    , m_mnuPause(makeAction(this, "mnuPause", QStringLiteral("Παύση"), QKeySequence(Qt::CTRL | Qt::Key_P)))
    , m_mnuStep(makeAction(this, "mnuStep", QStringLiteral("Βήμα-Βήμα"), QKeySequence(Qt::CTRL | Qt::Key_F5)))
    , m_mnuStop(makeAction(this, "mnuStop", QStringLiteral("Διακοπή"), QKeySequence(Qt::CTRL | Qt::Key_B)))
    , m_mnuScreen(makeAction(this, "mnuScreen", QStringLiteral("Οθόνη"), QKeySequence(Qt::Key_F2)))
    , m_mnuVars(makeAction(this, "mnuVars", QStringLiteral("Μεταβλητή"), QKeySequence(Qt::Key_F3)))
    , m_mnuTrace(makeAction(this, "mnuTrace", QStringLiteral("Πίνακας τιμών"), QKeySequence(Qt::CTRL | Qt::Key_T)))
{
    // Must come before the first update(): setChecked does nothing on a button that is not
    // checkable.
    m_chkPause->setCheckable(true);
    m_lblDelay->setObjectName(QStringLiteral("lblDelay"));
    // Wide enough for the longest caption, so the bar does not jump while the delay moves.
    m_lblDelay->setMinimumWidth(m_lblDelay->fontMetrics().horizontalAdvance(QStringLiteral("Καθυστέρηση:2000")) + 4);
    m_scrollDelay->setObjectName(QStringLiteral("scroll_ExecutionDelay"));
    // The range has to precede the value. A fresh scroll bar ends at 99, so the initial delay of
    // 100 would be cut to 99.
    m_scrollDelay->setRange(RunController::kMinDelay, RunController::kStepMode);
    // An arrow moves the delay by 10 ms and a page by 100 ms. From 2000 one more arrow step asks
    // for 2010, which the range cuts to 2001, the step mode value.
    m_scrollDelay->setSingleStep(10);
    m_scrollDelay->setPageStep(100);
    m_scrollDelay->setValue(run.delay());
    m_scrollDelay->setFixedWidth(Twips::toPixels(1200));
    m_scrollDelay->setFocusPolicy(Qt::TabFocus);
    // Its tool tip is its name for screen readers.
    m_scrollDelay->setToolTip(QStringLiteral("Καθυστέρηση εκτέλεσης"));

    // Run and stop act when the button goes down, whichever mouse button it is.
    m_cmdRun->installEventFilter(this);
    // The filter sits on these two buttons only; eventFilter relies on that when it casts the
    // watched object to a button.
    m_cmdStop->installEventFilter(this);
    connect(m_chkPause, &QPushButton::toggled, this, [this](bool on) { m_run.setPauseChecked(on); });
    connect(m_cmdNextStep, &QPushButton::clicked, this, [this] { m_run.stepCommand(); });
    connect(m_scrollDelay, &QScrollBar::valueChanged, this, [this](int v) { m_run.setDelay(v); });
    connect(m_cmdScreen, &QPushButton::clicked, this, [this] { m_run.showScreenCommand(); });
    // The variables window shows on mouse-down and again, with its log line, on the click.
    connect(m_cmdVars, &QPushButton::pressed, this, [this] { m_run.showVarsCommand(false); });
    connect(m_cmdVars, &QPushButton::clicked, this, [this] { m_run.showVarsCommand(true); });
    connect(m_cmdStack, &QPushButton::pressed, this, [this] { m_run.showStackCommand(); });

    connect(m_mnuStart, &QAction::triggered, this, [this] { m_run.runCommand(RunController::Source::Menu); });
    connect(m_mnuPause, &QAction::triggered, this, [this] { m_run.pauseCommand(); });
    connect(m_mnuStep, &QAction::triggered, this, [this] { m_run.stepCommand(); });
    connect(m_mnuStop, &QAction::triggered, this, [this] { m_run.stopCommand(RunController::Source::Menu); });
    connect(m_mnuScreen, &QAction::triggered, this, [this] { m_run.showScreenCommand(); });
    connect(m_mnuVars, &QAction::triggered, this, [this] { m_run.showVarsCommand(true); });
    connect(m_mnuTrace, &QAction::triggered, this, [this] { m_run.trace().showCommand(); });

    connect(&m_run, &RunController::controlsChanged, this, &RunControls::update);
    // Gives the controls their first state, since nothing has come through the new connection yet.
    update();
}

QList<QWidget *> RunControls::barWidgets() const
{
    return {m_cmdRun, m_cmdStop, m_chkPause, m_cmdNextStep, m_lblDelay, m_scrollDelay,
            m_cmdScreen, m_cmdVars, m_cmdStack};
}

QList<QAction *> RunControls::runActions() const
{
    return {m_mnuStart, m_mnuPause, m_mnuStep, m_mnuStop, m_mnuTrace};
}

QList<QAction *> RunControls::viewActions() const
{
    return {m_mnuScreen, m_mnuVars};
}

// Keys that count as a press are swallowed, while mouse presses are acted on and then passed on to
// the button. A filter sees events before a disabled widget rejects them, so each branch checks
// isEnabled() itself.
bool RunControls::eventFilter(QObject *watched, QEvent *event)
{
    // From the keyboard (Tab to the button, then Space or Enter) as from the mouse.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto *button = static_cast<QPushButton *>(watched);
        if (!press || key->modifiers() != Qt::NoModifier || !button->isEnabled())
            return QObject::eventFilter(watched, event);
        // Holding the key down sends one command. The repeats skip this block but are still
        // swallowed below, so the button does not react to them either.
        if (!key->isAutoRepeat()) {
            if (watched == m_cmdRun)
                m_run.runCommand(RunController::Source::Button);
            else if (watched == m_cmdStop)
                m_run.stopCommand(RunController::Source::Button);
        }
        return true;
    }
    // The second press of a quick pair arrives as a double click event instead of a press; without
    // that type it would be lost.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto *button = static_cast<QPushButton *>(watched);
        if (!button->isEnabled())
            return false;
        if (watched == m_cmdRun)
            m_run.runCommand(RunController::Source::Button);
        else if (watched == m_cmdStop)
            m_run.stopCommand(RunController::Source::Button);
        // Not swallowed, so the button still draws itself pressed. Its clicked signal is not
        // connected here, so the command is not sent twice.
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void RunControls::retranslate()
{
    // Takes the text before the first colon: "Delay: 100" gives "Delay", and a text without a
    // colon is taken whole. A blank result leaves the earlier word in place.
    const QString word = m_lblDelay->text().section(QLatin1Char(':'), 0, 0).trimmed();
    if (!word.isEmpty())
        m_run.setDelayWord(word);
    // setDelayWord only stores the word and emits nothing, so the caption has to be rebuilt from
    // here.
    update();
}

// Reads the whole state anew each time, so it can be called at any moment once the constructor has
// made the widgets.
void RunControls::update()
{
    m_cmdRun->setEnabled(m_run.runEnabled());
    // During a run F5 belongs to "Συνέχεια": a paused run goes on instead of starting over.
    m_mnuStart->setEnabled(m_run.runEnabled());
    {
        // The box mirrors the run; its own handler is the run's, already done.
        const QSignalBlocker block(m_chkPause);
        m_chkPause->setChecked(m_run.pauseChecked());
    }
    m_chkPause->setEnabled(m_run.pauseEnabled());
    m_cmdNextStep->setEnabled(m_run.stepEnabled());
    {
        // Raising the minimum can move the value by itself, and that too would reach setDelay
        // without the blocker.
        const QSignalBlocker block(m_scrollDelay);
        // The minimum goes first: when it falls from 1 back to 0 and the delay is 0, setting the
        // value first would leave the bar at 1.
        m_scrollDelay->setMinimum(m_run.delayMinimum());
        m_scrollDelay->setValue(m_run.delay());
    }
    m_scrollDelay->setEnabled(m_run.delayEnabled());
    m_lblDelay->setText(m_run.delayCaption());
}

} // namespace brenvo
