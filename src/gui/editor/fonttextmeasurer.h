// Measures block captions and line labels in the fonts the canvas draws them with.
#pragma once

#include "model/textmeasurer.h"

#include <QFontMetrics>

namespace brenvo {

class FontTextMeasurer : public TextMeasurer
{
public:
    FontTextMeasurer();
    int captionWidth(const QString &text) const override;
    int captionHeight() const override;
    QSizeF lineLabelSize(const QString &text) const override;

private:
    QFontMetrics m_caption; // block caption font
    QFontMetrics m_label;   // line label font
};

} // namespace brenvo
