// Writing a block's action code and parameters, as a block dialog's OK or the window
// designer's OK does, and deriving its caption from them (which may widen the block).
#pragma once

#include "commands/blockcontent.h"
#include "commands/blockstatecommand.h"

namespace brenvo {

class SetBlockContent : public BlockStateCommand
{
public:
    // Gives block `tag` the action and parameters of `content`, then calls setCaptionToAction.
    SetBlockContent(const QString &tag, const BlockContent &content);

    QString text() const override;

protected:
    void change(cBlock &block) override;

private:
    BlockContent m_content;  // what the block gets
};

} // namespace brenvo
