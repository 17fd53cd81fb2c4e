// Program-wide run flags shared by the message window, the console and the end of a
// stand-alone run.
#pragma once

namespace brenvo {

struct ProgramFlags {
    bool screenOpen = false;  // the console screen window is open
    bool messageOpen = false; // the message window is loaded and not dismissed
    bool endPending = false;  // a stand-alone run has ended; the program ends when nothing is open

    // The one set of flags of this process.
    static ProgramFlags &instance()
    {
        static ProgramFlags flags;
        return flags;
    }
};

} // namespace brenvo
