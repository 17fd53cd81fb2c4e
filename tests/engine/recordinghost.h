// An engine host for tests: records what the engine asks of the windows and answers from
// scripted values.
#pragma once

#include "engine/enginehost.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace brenvo {

class RecordingHost : public EngineHost
{
public:
    QStringList printed;        // console lines
    QStringList messages;       // message window texts
    QStringList inputs;         // lines the input blocks get, first first
    QStringList prompts;        // prompts shown
    QStringList objectCommands; // "target = value" of window-object commands
    QList<const cBlock *> framed; // setSelector calls
    bool windowIsLoaded = false;
    bool objectCommandResult = true;
    bool openWindowResult = true;
    int windowsOpened = 0;
    int terminations = 0;
    int screenRaises = 0;
    int screenShows = 0;
    // Runs while an input block waits, before the line is handed back (the event loop's turn).
    std::function<void()> duringInput;
    // Input is answered later, as the editor's console does: the test hands the line to
    // Engine::resumeWithInput.
    bool inputPending = false;
    int inputsCancelled = 0;

    InputReply requestInput(const QString &prompt, QString &line) override
    {
        if (!inputPending)
            return EngineHost::requestInput(prompt, line);
        prompts << prompt;
        return InputReply::Pending;
    }
    void cancelInput() override { ++inputsCancelled; }

    void printLine(const QString &text, bool) override { printed << text; }
    bool inputLine(const QString &prompt, QString &line) override
    {
        prompts << prompt;
        if (duringInput)
            duringInput();
        if (inputs.isEmpty())
            return false;
        line = inputs.takeFirst();
        return true;
    }
    void showScreen(bool bringForward) override
    {
        ++screenShows;
        if (bringForward)
            ++screenRaises;
    }
    void showMessage(const QString &text) override { messages << text; }
    bool windowLoaded() const override { return windowIsLoaded; }
    bool openUserWindow(cBlock &) override
    {
        ++windowsOpened;
        return openWindowResult;
    }
    bool processObjectDefinition(const QString &target, const QString &value) override
    {
        objectCommands << target + QStringLiteral(" = ") + value;
        return objectCommandResult;
    }
    void setSelector(const cBlock *block) override { framed << block; }
    void runTerminated() override { ++terminations; }
};

} // namespace brenvo
