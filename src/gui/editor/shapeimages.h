// Pictures of the block shapes: the toolbar buttons' images and the mouse cursors shown while a
// block kind waits to be placed.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace brenvo {

class ShapeImages
{
public:
    // A picture of shape code `shape` on a transparent background, size width x height (logical
    // pixels), with an optional caption in its middle, drawn for device pixel ratio `ratio`.
    static QPixmap picture(int shape, int width, int height, const QString &caption = QString(), qreal ratio = 1);
    // The 32 x 32 cursor (at the screens' highest pixel ratio) shown while a kind of shape `shape` is pending; its hot spot is the
    // top-left corner, where the block's corner will go.
    static QCursor placementCursor(int shape);
};

} // namespace brenvo
