// The flags that the end of a run and the closing of the run's windows read: which of the
// console, message and user windows are open, and whether a stand-alone program waits for the
// last of them to close. One set belongs to each run of a chart (the editor's run object keeps
// it); nothing here is process-wide.
#pragma once

namespace brenvo {

struct RunFlags {
    bool screenOpen = false;             // the console window is open (set on activation)
    bool messageOpen = false;            // the message window is shown and not dismissed
    bool endPending = false;             // a stand-alone run has ended; the program ends when nothing is open
    bool windowLoaded = false;           // the student's run-time window exists
    bool windowShown = false;            // ... and is shown
    bool windowResizing = false;         // its own resize handler is running
    bool windowClosingByProgram = false; // the program, not the student, is closing it
};

} // namespace brenvo
