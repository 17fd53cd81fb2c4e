// What the variable store and the value stack tell whoever records a run for stepping back:
// each change, before it is made, with the old values it overwrites.
#pragma once

#include "engine/savedvariable.h"

#include <QString>

namespace brenvo {

class ChangeJournal
{
public:
    virtual ~ChangeJournal() = default;

    // A variable row is about to get a new value; saved is its present one.
    virtual void variableChanging(int row, const SavedVariable &saved) = 0;
    // The same for a row that holds no text (an integer whose text is still to be written, the
    // common case in a counting loop): only its number and flags are saved.
    virtual void variableNumberChanging(int row, double number, bool numberKnown, bool numberChecked,
                                        bool textPending) = 0;
    // The same for such a row about to hold an exact integer (VariableStore::setIntegerAt),
    // with the integer it gets: a recorder of new values then needs to read nothing later.
    virtual void variableIntegerSetting(int row, double integer, double number, bool numberKnown,
                                        bool numberChecked, bool textPending) = 0;
    // A variable is about to be appended to a store of `rows` variables.
    virtual void variableAdding(int rows) = 0;
    // The stack pointer (and its mark) is about to move from sp / markRow.
    virtual void stackPointerChanging(int sp, int markRow) = 0;
    // A stack slot is about to be overwritten; text is what it holds now.
    virtual void stackCellChanging(int row, const QString &text) = 0;
};

} // namespace brenvo
