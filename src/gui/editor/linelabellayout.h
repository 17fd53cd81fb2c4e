// Where a line caption's text sits in its label: the label holds the text's whole line height
// and every pixel of its ink (accents above capitals, descenders, overhanging strokes) with a
// pixel of background around, so that nothing of the text is cut off.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace brenvo {

class LineLabelLayout
{
public:
    explicit LineLabelLayout(const QFont &font);

    // The label's size for text, in whole pixels; an empty text has no width.
    QSizeF size(const QString &text) const;
    // Where the text's baseline starts inside a label of size(text).
    QPointF origin(const QString &text) const;

private:
    // The area the text covers around its baseline origin.
    QRectF ink(const QString &text) const;

    QFontMetricsF m_metrics; // of the label font
};

} // namespace brenvo
