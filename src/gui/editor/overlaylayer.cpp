// Overlay layer.
#include "editor/overlaylayer.h"

namespace brenvo {

OverlayLayer::OverlayLayer(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents, true);
}

} // namespace brenvo
