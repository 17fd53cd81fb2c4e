// Reading one line on the console as a run does, for tests that type the answer from the event
// loop while the console waits.
#pragma once

#include "run/frmscreen.h"

#include <QString>
#include <QtTest>

namespace brenvo {

// The text typed when Enter or a stop ended the reading; "<still reading>" when nothing ended
// it within a minute (the typing is played by the event loop meanwhile).
inline QString readConsoleLine(frmScreen *screen, const QString &prompt)
{
    screen->beginInput(prompt);
    if (!QTest::qWaitFor([screen] { return !screen->isReading(); }, 60000))
        return QStringLiteral("<still reading>");
    return screen->inputText();
}

} // namespace brenvo
