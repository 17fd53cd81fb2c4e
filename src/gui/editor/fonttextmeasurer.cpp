// Font-based text measuring.
#include "editor/fonttextmeasurer.h"

#include "services/fonts.h"

namespace brenvo {

// Caption sizes come from font metrics taken once at construction, while line labels go to a
// layout object, so each kind of text has its own measure.
FontTextMeasurer::FontTextMeasurer()
    : m_caption(Fonts::blockCaption())
    , m_label(Fonts::lineLabel())
{
}

int FontTextMeasurer::captionWidth(const QString &text) const
{
    return m_caption.horizontalAdvance(text);
}

int FontTextMeasurer::captionHeight() const
{
    return m_caption.height();
}

QSizeF FontTextMeasurer::lineLabelSize(const QString &text) const
{
    return m_label.size(text);
}

} // namespace brenvo
