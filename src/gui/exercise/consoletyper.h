// Types a test's input into the console of a run in the editor, line by line, each time the
// chart waits for input, as a student would, paced by the run's delay.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace brenvo {

class RunController;

class ConsoleTyper : public QObject
{
    Q_OBJECT
public:
    ConsoleTyper(RunController &run, QObject *parent = nullptr);

    // Starts typing input (its lines) into the next readings of the console; stops when the run
    // ends or the lines are used up.
    void type(const QString &input);
    bool isTyping() const { return m_timer.isActive(); }
    // Types nothing more.
    void stop();

private:
    void tick();

    RunController &m_run;
    QStringList m_lines;   // lines still to type
    QTimer m_timer;        // looks for a reading console
};

} // namespace brenvo
