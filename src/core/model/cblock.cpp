// Block record and caption derivation.
#include "model/cblock.h"

#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/blockkindtable.h"
#include "model/textmeasurer.h"

namespace brenvo {

namespace {

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Caption of input and output blocks that name a variable.
QString promptAndVariable(const QString &prompt, const QString &variable)
{
    // Prompt Age and variable x give "Age", x; with no prompt the variable stands alone, without
    // quotes or comma.
    return prompt.isEmpty() ? variable : quoted(prompt) + QStringLiteral(", ") + variable;
}

} // namespace

void cBlock::changed(bool appearance)
{
    // The counter goes up before the owner is told, so whoever compares revisions during the
    // notification already sees the new one.
    if (appearance)
        ++m_appearance;
    if (m_owner)
        m_owner->notifyChanged(this);
}

// Each of these setters returns silently when the value is the same, so repeated assignments cause
// neither a notification nor a new appearance revision.
void cBlock::setTextColor(qint32 c) { if (m_textColor != c) { m_textColor = c; changed(); } }
void cBlock::setBorderColor(qint32 c) { if (m_borderColor != c) { m_borderColor = c; changed(); } }
void cBlock::setBGColor(qint32 c) { if (m_bgColor != c) { m_bgColor = c; changed(); } }
void cBlock::setSCaption(const QString &s) { if (m_caption != s) { m_caption = s; changed(); } }
void cBlock::setSCaptionUp(const QString &s) { if (m_captionUp != s) { m_captionUp = s; changed(); } }
void cBlock::setShapeHeight(int h) { if (m_height != h) { m_height = h; changed(); } }
void cBlock::setShapeWidth(int w) { if (m_width != w) { m_width = w; changed(); } }
void cBlock::setShape(int code) { if (m_shape != code) { m_shape = code; changed(); } }
void cBlock::setVisible(bool v) { if (m_visible != v) { m_visible = v; changed(); } }
// Both single-coordinate setters go through moveTo with the other coordinate unchanged, so they
// count as moves and leave the appearance revision alone.
void cBlock::setShapeLeft(float x) { moveTo(x, m_top); }
void cBlock::setShapeTop(float y) { moveTo(m_left, y); }

void cBlock::moveTo(float x, float y)
{
    if (m_left == x && m_top == y)
        return;
    // Both coordinates are stored before the one notification, so a listener can't see the new
    // left together with the old top.
    m_left = x;
    m_top = y;
    changed(false);
}

// A field added to State must be compared here as well as copied in state() and setState();
// otherwise a change in that field alone would look like no change and setState() would skip it.
bool cBlock::State::operator==(const State &o) const
{
    return tag == o.tag && zAction == o.zAction && zParam1 == o.zParam1 && zParam2 == o.zParam2
        && zParam3 == o.zParam3 && caption == o.caption && captionUp == o.captionUp && textColor == o.textColor
        && bgColor == o.bgColor && borderColor == o.borderColor && shape == o.shape && left == o.left
        && top == o.top && width == o.width && height == o.height && visible == o.visible;
}

cBlock::State cBlock::state() const
{
    State s;
    s.tag = m_tag;
    s.zAction = zAction;
    s.zParam1 = zParam1;
    s.zParam2 = zParam2;
    s.zParam3 = zParam3;
    s.caption = m_caption;
    s.captionUp = m_captionUp;
    s.textColor = m_textColor;
    s.bgColor = m_bgColor;
    s.borderColor = m_borderColor;
    s.shape = m_shape;
    s.left = m_left;
    s.top = m_top;
    s.width = m_width;
    s.height = m_height;
    s.visible = m_visible;
    return s;
}

void cBlock::setState(const State &s)
{
    const bool moved = m_left != s.left || m_top != s.top;
    // The current state is given the target's position and tag, so the comparison below finds only
    // differences in the remaining fields. If just left goes from 10 to 40, moved is true and
    // appearance false, and the block is reported as moved without a new revision.
    State now = state();
    now.left = s.left;
    now.top = s.top;
    now.tag = s.tag;
    const bool appearance = now != s;
    // A state that differs in the tag alone also ends here, since the tag is not restored.
    if (!moved && !appearance)
        return;
    // The fields are assigned directly instead of through the setters, each of which would send
    // its own notification while the block is half restored.
    zAction = s.zAction;
    zParam1 = s.zParam1;
    zParam2 = s.zParam2;
    zParam3 = s.zParam3;
    m_caption = s.caption;
    m_captionUp = s.captionUp;
    m_textColor = s.textColor;
    m_bgColor = s.bgColor;
    m_borderColor = s.borderColor;
    m_shape = s.shape;
    m_left = s.left;
    m_top = s.top;
    m_width = s.width;
    m_height = s.height;
    m_visible = s.visible;
    changed(appearance);
}

QString cBlock::captionOf(const QString &action, const QString &p1, const QString &p2, const QString &p3,
                          bool *derived)
{
    const ActionKind kind = ActionTable::kindOf(action);
    // Set in advance for the cases that return from the switch; the kinds that break out of it
    // reach the reset at the end.
    if (derived)
        *derived = true;
    switch (kind) {
    case ActionKind::Start:
        return QStringLiteral("Αρχή");
    case ActionKind::Stop:
        return QStringLiteral("Τέλος");
    case ActionKind::Definition:
        return p1 + QStringLiteral("<-") + p2;
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide:
    case ActionKind::Join:
    case ActionKind::Comp:
        // The result parameter comes first although it is the third: p1 = a, p2 = b, p3 = c gives
        // c <- a, the operator, then b.
        return p3 + QStringLiteral(" <- ") + p1 + ActionTable::captionOperator(kind) + p2;
    case ActionKind::Sql:
        return QStringLiteral("SQL");
    case ActionKind::Input:
        return promptAndVariable(p1, p2);
    case ActionKind::Output:
        // Without a variable the output is plain text, so it is quoted even when p1 is empty and
        // then shows as a pair of quotes.
        return p2.isEmpty() ? quoted(p1) : promptAndVariable(p1, p2);
    case ActionKind::IfEqual:
    case ActionKind::IfLess:
    case ActionKind::IfGreater:
    case ActionKind::IfGreaterEqual:
    case ActionKind::IfLessEqual:
    case ActionKind::IfDifferent:
        return p1 + ActionTable::captionOperator(kind) + p2;
    case ActionKind::Function: {
        // p1 = f, p2 = a,b gives f(a,b); with p3 = r it becomes r <- f(a,b).
        const QString call = p1 + QLatin1Char('(') + p2 + QLatin1Char(')');
        return p3.isEmpty() ? call : p3 + QStringLiteral(" <- ") + call;
    }
    case ActionKind::Window:
        return QStringLiteral("Παράθυρο");
    case ActionKind::Intersection:
    case ActionKind::Unknown:
        break;
    }
    if (derived)
        *derived = false;
    return QString();
}

void cBlock::setCaptionToAction()
{
    const ActionKind kind = ActionTable::kindOf(zAction);
    bool derived = false;
    const QString fromAction = captionOf(zAction, zParam1, zParam2, zParam3, &derived);
    // An empty result alone can't tell an underivable caption from an empty one, hence the flag:
    // junctions and unknown codes keep the caption they have.
    const QString caption = derived ? fromAction : m_caption;
    if (kind == ActionKind::Input)
        m_captionUp = QStringLiteral("Διάβασε");
    else if (kind == ActionKind::Output)
        m_captionUp = QStringLiteral("Εμφάνισε");
    m_caption = caption;

    if (!m_caption.isEmpty()) {
        // Without an owner or a measurer the caption is still set, but the width stays as it is.
        const TextMeasurer *measurer = m_owner ? m_owner->measurer() : nullptr;
        if (measurer) {
            // A diamond narrows away from its middle line, so it gets twice the margin. For a
            // caption 75 pixels wide a diamond needs 115 and other shapes 95, so a block 100 wide
            // grows only if it is a diamond.
            const int margin = (m_shape == ShapeDiamond) ? 40 : 20;
            const int needed = measurer->captionWidth(m_caption) + margin;
            if (needed > m_width)
                m_width = needed;
        }
    }
    // Sent even when caption and width came out the same: the action fields are public and
    // announce nothing when written, so this call is what reports their change.
    changed();
}

} // namespace brenvo
