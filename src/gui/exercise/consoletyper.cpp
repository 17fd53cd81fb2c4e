// Typing a test's input into the console.
#include "exercise/consoletyper.h"

#include "run/frmscreen.h"
#include "run/runcontroller.h"

namespace brenvo {

// Feeds prepared lines to the console from a timer. type splits the input and starts the timer;
// tick hands over one line whenever the screen is reading and otherwise waits for the next tick.
// The end of a run drops the remaining lines, so they cannot leak into a later run.
ConsoleTyper::ConsoleTyper(RunController &run, QObject *parent)
    : QObject(parent)
    , m_run(run)
{
    connect(&m_timer, &QTimer::timeout, this, &ConsoleTyper::tick);
    connect(&m_run, &RunController::runEnded, this, [this] {
        m_timer.stop();
        m_lines.clear();
    });
}

void ConsoleTyper::type(const QString &input)
{
    m_lines = input.split(QLatin1Char('\n'));
    // A final line break ends the last line and does not start another: "5\n7\n" splits into 5, 7
    // and an empty piece, which is dropped.
    if (input.endsWith(QLatin1Char('\n')))
        m_lines.removeLast();
    for (QString &line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A line each time the console reads, no faster than the chosen delay.
    m_timer.start(qBound(20, m_run.delay(), 1000));
}

void ConsoleTyper::stop()
{
    m_timer.stop();
    m_lines.clear();
}

void ConsoleTyper::tick()
{
    if (m_lines.isEmpty()) {
        m_timer.stop();
        return;
    }
    frmScreen *screen = m_run.existingScreen();
    if (!screen || !screen->isReading())
        return;
    const QString line = m_lines.takeFirst();
    for (const QChar c : line)
        screen->processKey(c);
    screen->processKey(QChar(frmScreen::kEnter));
}

} // namespace brenvo
