// Default host behaviour: nothing is shown, nothing is read.
#include "engine/enginehost.h"

namespace brenvo {

// Being the first virtual function not defined inline, it makes common ABIs emit the class's
// vtable with this file.
EngineHost::~EngineHost() = default;

void EngineHost::printLine(const QString &, bool) {}
EngineHost::InputReply EngineHost::requestInput(const QString &prompt, QString &line)
{
    // The virtual call lets a host override inputLine alone; with neither overridden, its false
    // becomes Abandoned and the run stops at the input block.
    return inputLine(prompt, line) ? InputReply::Ready : InputReply::Abandoned;
}
bool EngineHost::inputLine(const QString &, QString &) { return false; }
void EngineHost::clearScreen() {}
void EngineHost::showScreen(bool) {}
void EngineHost::cancelInput() {}
bool EngineHost::saveConsole(ConsoleState &) const { return false; }
void EngineHost::restoreConsole(const ConsoleState &) {}
void EngineHost::showMessage(const QString &) {}
void EngineHost::messageBox(const QString &) {}
void EngineHost::writeLog(const QString &) {}
QString EngineHost::showFileDialog(const QString &, const QString &) { return QString(); }
bool EngineHost::windowLoaded() const { return false; }
// False ends the run at a window block, so a host with windows must override this.
bool EngineHost::openUserWindow(cBlock &) { return false; }
bool EngineHost::processObjectDefinition(const QString &, const QString &) { return false; }
void EngineHost::closeUserWindow() {}
void EngineHost::setSelector(const cBlock *) {}
// While this stays true the engine's m_quiet is false and quickStep is never tried, even if
// setSelector does nothing.
bool EngineHost::showsSelector() const { return true; }
void EngineHost::runStarted() {}
void EngineHost::runTerminated() {}
void EngineHost::timerEnabledChanged(bool) {}
void EngineHost::runFailed(const cBlock &) {}
// The path argument is left unset, so the engine looks the name up in the folder itself.
bool EngineHost::mayOpenChart(const QString &, const QString &, QString *) { return true; }
void EngineHost::runErrorRaised(int, const QString &) {}
void EngineHost::runFaulted(const QString &) {}

} // namespace brenvo
