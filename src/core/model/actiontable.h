// The closed vocabulary of block action codes: one table that every part of the program asks,
// so no code compares action texts on its own.
#pragma once

#include <QString>

namespace brenvo {

// What a block does when it runs; Unknown stands for any text outside the vocabulary.
enum class ActionKind {
    Start,
    Stop,
    Definition,
    Add,
    Subtract,
    Multiply,
    Divide,
    Join,
    Comp,
    Sql,
    Input,
    Output,
    IfEqual,
    IfLess,
    IfGreater,
    IfGreaterEqual,
    IfLessEqual,
    IfDifferent,
    Intersection,
    Function,
    Window,
    Unknown
};

class ActionTable
{
public:
    // Number of real codes (Unknown excluded).
    static constexpr int kCodeCount = 21;

    // The kind of an action text; comparison is exact (case-sensitive).
    static ActionKind kindOf(const QString &code);
    // The action text of a kind ("" for Unknown).
    static QString codeOf(ActionKind kind);
    // Decisions are the "IF_" codes: two outgoing lines captioned "Ναι" and "Όχι".
    static bool isDecision(ActionKind kind);
    // The operator text placed between the operands in the block caption (" + ", " COMP ", " = "),
    // empty for kinds whose caption has no operator.
    static QString captionOperator(ActionKind kind);
    // The operator as the block dialogs offer it ("+", "COMP", "<>"): the caption operator
    // without its blanks; empty for kinds without one and for DEFINITION, which has no choice.
    static QString dialogOperator(ActionKind kind);
    // The kind at position i (0 .. kCodeCount-1) in the vocabulary's order.
    static ActionKind kindAt(int i);
};

} // namespace brenvo
