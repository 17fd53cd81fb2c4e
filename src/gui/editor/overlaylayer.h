// An empty canvas item that holds the editor's own marks (frames of blocks selected together) as
// its children. Being a QObject, it can be watched: loading a chart empties the scene, and the
// marks' keepers learn of it through QPointer instead of holding dangling items.
#pragma once

#include <QGraphicsObject>

namespace brenvo {

class OverlayLayer : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit OverlayLayer(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

} // namespace brenvo
