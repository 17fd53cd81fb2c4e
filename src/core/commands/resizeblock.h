// Setting a block's width or height, as the size dialog's spin controls do; a circle (a
// junction) stays round. The changes of one showing of the size dialog merge into one step.
#pragma once

#include "commands/blockstatecommand.h"

#include <QtGlobal>

namespace brenvo {

class ResizeBlock : public BlockStateCommand
{
public:
    enum class Side { Width, Height };

    // Sets `side` of block `tag` to `pixels`; changes with the same non-zero `session` merge.
    ResizeBlock(const QString &tag, Side side, int pixels, quint64 session = 0);

    QString text() const override;

protected:
    void change(cBlock &block) override;

private:
    Side m_side;        // the side set
    int m_pixels;       // its new length
};

} // namespace brenvo
