// The one place that names the fonts the program draws with.
#pragma once

#include <QFont>

namespace brenvo {

class Fonts
{
public:
    // Block captions and the console screen: a fixed-width 9-point font.
    static QFont blockCaption();
    // Line caption labels: bold 9.75 points.
    static QFont lineLabel();
    // The message window's text: 9 points.
    static QFont message();
    // The console screen: the fixed-width 9-point font, covering the Greek alphabet.
    static QFont console();
    // The output dialog's message field: 9 points, proportional.
    static QFont dialogText();
};

} // namespace brenvo
