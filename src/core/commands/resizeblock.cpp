// Resize command.
#include "commands/resizeblock.h"

#include "model/blockkindtable.h"

namespace brenvo {

// Sets one side of a block to a pixel length, leaving tag and session to the base class and
// supplying only the change.
ResizeBlock::ResizeBlock(const QString &tag, Side side, int pixels, quint64 session)
    : BlockStateCommand(tag, session)
    , m_side(side)
    , m_pixels(pixels)
{
}

QString ResizeBlock::text() const
{
    return QStringLiteral("Αλλαγή μεγέθους");
}

void ResizeBlock::change(cBlock &block)
{
    // For a circle either side sets both, so Width with 40 gives 40 by 40.
    const bool round = block.Shape() == ShapeCircle;
    if (m_side == Side::Width || round)
        block.setShapeWidth(m_pixels);
    if (m_side == Side::Height || round)
        block.setShapeHeight(m_pixels);
}

} // namespace brenvo
