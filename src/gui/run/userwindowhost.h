// What the run asks of the student's run-time window. The run-time window attaches an
// implementation to the editor's run; until one is attached, window blocks and window-object
// commands end the run with a message.
#pragma once

#include <QString>

namespace brenvo {

class cBlock;

class UserWindowHost
{
public:
    virtual ~UserWindowHost() = default;

    // Whether the window is loaded (window-object commands need one; a stand-alone program's
    // console may close without ending the program while one is).
    virtual bool windowLoaded() const = 0;
    // Loads (unless loaded) and shows the window of a window block; the run waits on the block.
    // False, after the window's own message, when it cannot be opened: the run ends.
    virtual bool openUserWindow(cBlock &block) = 0;
    // Applies a window-object command (target = value); false, after its own message, ends the run.
    virtual bool processObjectDefinition(const QString &target, const QString &value) = 0;
    // The stop procedure's part: closes the window when it is shown, unless its own resize
    // handling is running.
    virtual void closeUserWindow() = 0;
    // Whether the window's resize handling is running.
    virtual bool windowResizing() const { return false; }
    // Keeps the resize handling marked as running (true) while the delay-0 loop runs the flow the
    // handling started, which would have run inside it; false ends the handling.
    virtual void holdResizing(bool held) { (void)held; }
};

} // namespace brenvo
