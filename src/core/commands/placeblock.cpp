// Placement command.
#include "commands/placeblock.h"

#include "model/blockkindtable.h"
#include "model/chart.h"

namespace brenvo {

// Creates one block of a toolbar kind, sizes it, and gives it either the supplied content or the
// kind's own action. apply ends by recording the block's state, position and canvas element, which
// redo hands back to the collection, while undo needs only the tag. settle refreshes the recorded
// state after later direct edits, so it must run before an undo for redo to bring them back.
PlaceBlock::PlaceBlock(const QString &kind, const QString &tag, float left, float top,
                       std::optional<BlockContent> content)
    : m_kind(kind)
    , m_tag(tag)
    , m_left(left)
    , m_top(top)
    , m_content(std::move(content))
{
}

QString PlaceBlock::text() const
{
    return QStringLiteral("Προσθήκη αντικειμένου");
}

bool PlaceBlock::apply(Chart &chart)
{
    const BlockKind *kind = BlockKindTable::find(m_kind);
    // An unknown kind or an empty tag is refused before the chart is touched, and without a
    // message.
    if (!kind || m_tag.isEmpty())
        return false;
    Block_Collection &blocks = chart.theBlockCollection;
    QString error;
    cBlock *block = blocks.AddShape(kind->shape, m_tag, m_left, m_top, &error);
    if (!block) {
        // Only a hand-edited file whose tags differ from free keys in case gets here.
        if (!error.isEmpty())
            chart.report(error);
        return false;
    }
    // The kind's size goes in before setCaptionToAction, which may widen the block; setting it
    // afterwards would undo that widening.
    block->setShapeWidth(kind->width);
    block->setShapeHeight(kind->height);
    // Given content wins over the kind's atOnce action; with neither, no action or caption is set
    // here.
    if (m_content) {
        block->zAction = m_content->zAction;
        block->zParam1 = m_content->zParam1;
        block->zParam2 = m_content->zParam2;
        block->zParam3 = m_content->zParam3;
        block->setCaptionToAction();
    } else if (!kind->atOnce.isEmpty()) {
        block->zAction = kind->atOnce;
        block->zParam1.clear();
        block->setCaptionToAction();
    }
    m_state = block->state();
    m_position = blocks.positionOf(block);
    m_element = block->elementIndex();
    return true;
}

void PlaceBlock::undo(Chart &chart)
{
    chart.theBlockCollection.withdrawShape(m_tag);
}

void PlaceBlock::redo(Chart &chart)
{
    chart.theBlockCollection.restoreShape(m_state, m_position, m_element);
}

QString PlaceBlock::selectsTag() const
{
    return m_tag;
}

void PlaceBlock::settle(Chart &chart)
{
    if (const cBlock *block = chart.theBlockCollection.item(m_tag))
        m_state = block->state();
}

} // namespace brenvo
