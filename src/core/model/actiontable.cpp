// Action code table.
#include "model/actiontable.h"

#include <QHash>

namespace brenvo {

namespace {

// Maps action kinds to their texts and back through one table. rowOf goes from a kind to its row
// by direct index, while kindOf goes from a text to a kind through a hash built from the same
// rows, so each code is written down once. codeOf, isDecision and captionOperator answer with an
// empty string or false when rowOf finds no row, and dialogOperator builds on captionOperator.
struct ActionRow {
    ActionKind kind;
    const char *code;      // the text stored in zAction and in project files
    const char *captionOp; // operator between the operands of the caption, or nullptr
    bool decision;         // an "IF_" code
};

// Rows must stand in the order of the ActionKind enumerators, since the kind's number is the
// index: Add is 3 and has to be kRows[3]. A surplus row does not compile, but a forgotten one
// would only leave a zeroed row at the end.
const ActionRow kRows[ActionTable::kCodeCount] = {
    {ActionKind::Start, "START", nullptr, false},
    {ActionKind::Stop, "STOP", nullptr, false},
    {ActionKind::Definition, "DEFINITION", "<-", false},
    {ActionKind::Add, "ADD", " + ", false},
    {ActionKind::Subtract, "SUBTRACT", " - ", false},
    {ActionKind::Multiply, "MULTIPLY", " * ", false},
    {ActionKind::Divide, "DIVIDE", " / ", false},
    {ActionKind::Join, "JOIN", " & ", false},
    {ActionKind::Comp, "COMP", " COMP ", false},
    {ActionKind::Sql, "SQL", nullptr, false},
    {ActionKind::Input, "INPUT", nullptr, false},
    {ActionKind::Output, "OUTPUT", nullptr, false},
    {ActionKind::IfEqual, "IF_EQUAL", " = ", true},
    {ActionKind::IfLess, "IF_LESS", " < ", true},
    {ActionKind::IfGreater, "IF_GREATER", " > ", true},
    {ActionKind::IfGreaterEqual, "IF_GREATER_EQUAL", " >= ", true},
    {ActionKind::IfLessEqual, "IF_LESS_EQUAL", " <= ", true},
    {ActionKind::IfDifferent, "IF_DIFFERENT", " <> ", true},
    {ActionKind::Intersection, "INTERSECTION", nullptr, false},
    {ActionKind::Function, "FUNCTION", nullptr, false},
    {ActionKind::Window, "WINDOW", nullptr, false},
};

const ActionRow *rowOf(ActionKind kind)
{
    const int i = static_cast<int>(kind);
    // Unknown has the number 21, equal to kCodeCount, so it falls outside the range.
    return (i >= 0 && i < ActionTable::kCodeCount) ? &kRows[i] : nullptr;
}

} // namespace

ActionKind ActionTable::kindOf(const QString &code)
{
    static const QHash<QString, ActionKind> byCode = [] {
        QHash<QString, ActionKind> h;
        for (const ActionRow &r : kRows)
            h.insert(QString::fromLatin1(r.code), r.kind);
        return h;
    }();
    return byCode.value(code, ActionKind::Unknown);
}

QString ActionTable::codeOf(ActionKind kind)
{
    const ActionRow *r = rowOf(kind);
    return r ? QString::fromLatin1(r->code) : QString();
}

bool ActionTable::isDecision(ActionKind kind)
{
    const ActionRow *r = rowOf(kind);
    return r && r->decision;
}

QString ActionTable::captionOperator(ActionKind kind)
{
    const ActionRow *r = rowOf(kind);
    return (r && r->captionOp) ? QString::fromLatin1(r->captionOp) : QString();
}

QString ActionTable::dialogOperator(ActionKind kind)
{
    // The table does hold "<-" for this kind, for the caption, so it has to be excluded here.
    if (kind == ActionKind::Definition)
        return QString();
    return captionOperator(kind).trimmed();
}

ActionKind ActionTable::kindAt(int i)
{
    return (i >= 0 && i < kCodeCount) ? kRows[i].kind : ActionKind::Unknown;
}

} // namespace brenvo
