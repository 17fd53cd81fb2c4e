// Deleting a block. A block that a line still touches is not deleted: the chart reports
// "Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου." and nothing changes. Undo puts
// the block back on its old canvas element and at its old place in the order.
#pragma once

#include "commands/chartcommand.h"
#include "model/cblock.h"

namespace brenvo {

class DeleteBlock : public ChartCommand
{
public:
    // Deletes the block shown by the canvas element tagged `tag`.
    explicit DeleteBlock(const QString &tag);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

private:
    QString m_tag;          // the block deleted
    cBlock::State m_state;  // the block as it was
    int m_position = -1;    // its position in the order
    int m_element = 0;      // its canvas element
};

} // namespace brenvo
