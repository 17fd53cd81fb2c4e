// Deleting every line between two blocks, in either direction. Without two blocks to name
// ("" for a missing one) the chart reports "Δεν είναι εφικτός ο προσδιορισμός της γραμμής που
// θέλετε να διαγραφεί."; blocks with no line in common change nothing. Undo puts the lines back
// at their old places in the order, on their old element sets, with their captions.
#pragma once

#include "commands/chartcommand.h"

#include <vector>

namespace brenvo {

class DeleteLines : public ChartCommand
{
public:
    // Deletes the lines between the blocks tagged `first` and `second`.
    DeleteLines(const QString &first, const QString &second);

    QString text() const override;
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

private:
    // A deleted line as undo puts it back.
    struct Removed {
        int position;     // its position in the order before the deletion
        int element;      // its element set
        QString from;     // source tag
        QString to;       // target tag
        QString caption;  // caption
    };

    QString m_first;                // one block's tag
    QString m_second;               // the other's
    std::vector<Removed> m_removed; // the lines deleted, first position first
};

} // namespace brenvo
