// Giving a block one of its three colours: caption text, fill or outline.
#pragma once

#include "commands/blockstatecommand.h"

#include <QtGlobal>

namespace brenvo {

class SetBlockColour : public BlockStateCommand
{
public:
    enum class Part { Text, Fill, Border };

    // Sets colour `part` of block `tag` to `colour` (0x00BBGGRR).
    SetBlockColour(const QString &tag, Part part, qint32 colour);

    QString text() const override;

protected:
    void change(cBlock &block) override;

private:
    Part m_part;       // which colour
    qint32 m_colour;   // its new value
};

} // namespace brenvo
