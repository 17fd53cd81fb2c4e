// The seam through which the model measures texts in the fonts the canvas draws with, so that
// the core needs no widgets. The editor installs a font-based measurer; a stand-alone run,
// whose blocks have no canvas elements, never measures.
#pragma once

#include <QSizeF>
#include <QString>

namespace brenvo {

class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of a block caption in the block caption font.
    virtual int captionWidth(const QString &text) const = 0;
    // Height in pixels of a line of text in the block caption font.
    virtual int captionHeight() const = 0;
    // Size in pixels of a line caption label sized to its text.
    virtual QSizeF lineLabelSize(const QString &text) const = 0;
};

} // namespace brenvo
