// Block content command.
#include "commands/setblockcontent.h"

namespace brenvo {

// Overwrites a block's action and its three parameters together, keeping its own copy of the
// content.
SetBlockContent::SetBlockContent(const QString &tag, const BlockContent &content)
    : BlockStateCommand(tag)
    , m_content(content)
{
}

QString SetBlockContent::text() const
{
    return QStringLiteral("Τροποποίηση αντικειμένου");
}

void SetBlockContent::change(cBlock &block)
{
    block.zAction = m_content.zAction;
    block.zParam1 = m_content.zParam1;
    block.zParam2 = m_content.zParam2;
    block.zParam3 = m_content.zParam3;
    // Comes last because the caption is derived from the fields just written.
    block.setCaptionToAction();
}

} // namespace brenvo
