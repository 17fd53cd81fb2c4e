// Move command.
#include "commands/moveblock.h"

namespace brenvo {

MoveBlock::MoveBlock(const QString &tag, float left, float top, quint64 gesture)
    : BlockStateCommand(tag, gesture)
    , m_left(left)
    , m_top(top)
{
}

QString MoveBlock::text() const
{
    return QStringLiteral("Μετακίνηση αντικειμένου");
}

void MoveBlock::change(cBlock &block)
{
    // The target is an absolute corner, not a distance, so running it twice leads to the same
    // place.
    block.moveTo(m_left, m_top);
}

} // namespace brenvo
