// A text measurer with fixed character widths, so model tests know caption widths exactly.
#pragma once

#include "model/textmeasurer.h"

namespace brenvo {

class FixedMeasurer : public TextMeasurer
{
public:
    // Every character of a block caption is 10 pixels wide, a line is 12 pixels high.
    int captionWidth(const QString &text) const override { return 10 * int(text.size()); }
    int captionHeight() const override { return 12; }
    // Line labels: 7 pixels a character, 14 high.
    QSizeF lineLabelSize(const QString &text) const override { return QSizeF(7.0 * text.size(), 14.0); }
};

} // namespace brenvo
