// The flags that the end of a run and the closing of the run's windows read: whether the
// console and message windows are open, and whether a stand-alone program waits for the last of
// them to close. One set belongs to each run of a chart (the editor's run object keeps it); the
// student's window keeps its own flags (loaded, shown, resizing, closing by the program).
// Nothing here is process-wide.
#pragma once

namespace brenvo {

struct RunFlags {
    bool screenOpen = false;  // the console window is open (set on activation)
    bool messageOpen = false; // the message window is shown and not dismissed
    bool endPending = false;  // a stand-alone run has ended; the program ends when nothing is open
};

} // namespace brenvo
