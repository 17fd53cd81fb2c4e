// Placing a new block of a toolbar kind: its shape and starting size from the kind, the action
// the kind sets at once or the content a dialog gave, and the caption derived from it. Undo
// takes the block and its canvas element back.
#pragma once

#include "commands/blockcontent.h"
#include "commands/chartcommand.h"
#include "model/cblock.h"

#include <optional>

namespace brenvo {

class PlaceBlock : public ChartCommand
{
public:
    // Places a block of `kind` ("START", "ACTION", ... of BlockKindTable) under `tag` with its
    // top-left corner at (left, top). `content`, when given, is written into it at once (what a
    // dialog filled in); otherwise the kind's own action, if it has one.
    PlaceBlock(const QString &kind, const QString &tag, float left, float top,
               std::optional<BlockContent> content = std::nullopt);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;
    // The placed block becomes the selected one.
    QString selectsTag() const override;
    // Records what a dialog wrote straight into the block while the placement was open.
    void settle(Chart &chart) override;

    const QString &tag() const { return m_tag; }

private:
    QString m_kind;                       // toolbar kind
    QString m_tag;                        // the new block's key
    float m_left;                         // top-left corner
    float m_top;
    std::optional<BlockContent> m_content; // content given with the placement
    cBlock::State m_state;                // the block as placed
    int m_position = -1;                  // its position in the order
    int m_element = 0;                    // its canvas element, 0 = none
};

} // namespace brenvo
