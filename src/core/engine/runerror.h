// A run-time error of the interpreter as a value: its number, description and source. Actions
// hand it back to the step, whose trap reports it and ends the run.
#pragma once

#include <QString>

namespace brenvo {

struct RunError {
    int number = 0;       // 0 = no error; otherwise the classic error number (6, 11, 13, ...)
    QString description;  // what went wrong, for the trap's message
    QString source;       // where it was raised

    bool isSet() const { return number != 0; }
    void clear() { *this = RunError(); }

    // The numbers the actions raise.
    static constexpr int kOverflow = 6;
    static constexpr int kOutOfMemory = 7;
    static constexpr int kSubscriptOutOfRange = 9;
    static constexpr int kDivisionByZero = 11;
    static constexpr int kTypeMismatch = 13;
    static constexpr int kOutOfStringSpace = 14; // a text would grow beyond TextLimit

    // An error of the given number with this program's description of it.
    static RunError make(int number)
    {
        RunError e;
        e.number = number;
        e.source = QStringLiteral("Brenvo");
        switch (number) {
        case kOverflow:
            e.description = QStringLiteral("Υπερχείλιση");
            break;
        case kOutOfMemory:
            e.description = QStringLiteral("Ανεπαρκής μνήμη");
            break;
        case kSubscriptOutOfRange:
            e.description = QStringLiteral("Δείκτης εκτός περιοχής");
            break;
        case kDivisionByZero:
            e.description = QStringLiteral("Διαίρεση με το μηδέν");
            break;
        case kTypeMismatch:
            e.description = QStringLiteral("Ασυμβατότητα τύπων");
            break;
        case kOutOfStringSpace:
            e.description = QStringLiteral("Ανεπαρκής χώρος για κείμενο");
            break;
        default:
            e.description = QStringLiteral("Σφάλμα εκτέλεσης");
            break;
        }
        return e;
    }
};

} // namespace brenvo
