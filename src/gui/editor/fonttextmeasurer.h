// Measures block captions and line labels in the fonts the canvas draws them with.
#pragma once

#include "editor/linelabellayout.h"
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
    LineLabelLayout m_label; // line labels in their font
};

} // namespace brenvo
