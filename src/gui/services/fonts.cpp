// Font choices.
#include "services/fonts.h"

namespace brenvo {

QFont Fonts::blockCaption()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.0);
    return f;
}

QFont Fonts::console()
{
    return blockCaption();
}

QFont Fonts::lineLabel()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

QFont Fonts::message()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.0);
    return f;
}

QFont Fonts::dialogText()
{
    // The same proportional 9-point face as the message window.
    return message();
}

} // namespace brenvo
