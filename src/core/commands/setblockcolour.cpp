// Colour command.
#include "commands/setblockcolour.h"

namespace brenvo {

// Writes one colour value into a block's caption text, fill or outline. The base class gets the
// tag but no session, and change picks the setter from the stored part, leaving the other two
// colours alone.
SetBlockColour::SetBlockColour(const QString &tag, Part part, qint32 colour)
    : BlockStateCommand(tag)
    , m_part(part)
    , m_colour(colour)
{
}

QString SetBlockColour::text() const
{
    return QStringLiteral("Αλλαγή χρώματος");
}

void SetBlockColour::change(cBlock &block)
{
    switch (m_part) {
    case Part::Text:
        block.setTextColor(m_colour);
        break;
    case Part::Fill:
        block.setBGColor(m_colour);
        break;
    case Part::Border:
        block.setBorderColor(m_colour);
        break;
    }
}

} // namespace brenvo
