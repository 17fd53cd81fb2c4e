// Giving every line between two blocks, in either direction, one caption (an empty caption
// hides the label). Undo gives each line its old caption back.
#pragma once

#include "commands/chartcommand.h"

#include <vector>

namespace brenvo {

class CaptionLines : public ChartCommand
{
public:
    // Captions the lines between the blocks tagged `first` and `second` with `caption`.
    CaptionLines(const QString &first, const QString &second, const QString &caption);

    QString text() const override;
    // Refuses (silently) when no line between the two gets a different caption.
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;

private:
    // A line whose caption changed.
    struct Changed {
        int position;        // its position in the order
        QString oldCaption;  // the caption it had
    };

    QString m_first;                // one block's tag
    QString m_second;               // the other's
    QString m_caption;              // the new caption
    std::vector<Changed> m_changed; // the lines captioned
};

} // namespace brenvo
