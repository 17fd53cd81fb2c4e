// A variable's value in every form the store holds it, so that it can be put back exactly (a
// step taken back).
#pragma once

#include <QString>

namespace brenvo {

struct SavedVariable {
    QString text;              // the text (null while the text of an integer is still to be written)
    double number = 0;         // the value as a number, when numberKnown
    bool numberKnown = false;  // the text is the writing of the exact integer `number`
    bool numberChecked = false; // the text was examined (numberKnown is final)
    bool textPending = false;  // the text is still to be written from `number`
};

} // namespace brenvo
