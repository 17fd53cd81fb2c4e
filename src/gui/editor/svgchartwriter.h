// Writes the chart on a canvas scene as an SVG document of vector shapes and text: outlines as
// rect, ellipse and polygon elements, lines and arrow barbs as line elements, every caption line
// and line label as one text element holding the text itself in the canvas font, each block cut
// at its edges by its own clip path. No raster image goes into the file.
#pragma once

#include "drawing/svgshapes.h"
#include "editor/itemsink.h"

#include <QPointF>

class QGraphicsScene;
class QIODevice;

namespace brenvo {

class SvgChartWriter : public ItemSink
{
public:
    // Writes the visible chart items of scene that lie in area (canvas pixels) to out, on a
    // background of colour, as an SVG document of area's size whose point (0, 0) is area's top
    // left. Fonts are sized as a device of dpi dots per inch shows them, in the document's pixels.
    static void write(const QGraphicsScene &scene, const QRect &area, const QColor &background, int dpi,
                      const QString &title, QIODevice &out);

    void clip(const QRect &rect) override;
    void fillRect(const QRect &rect, const QColor &colour) override;
    void rect(const QRect &rect, const Stroke &stroke, const QColor &fill) override;
    void ellipse(const QRectF &rect, const Stroke &stroke, const QColor &fill) override;
    void polygon(const std::vector<QPoint> &vertices, const Stroke &stroke, const QColor &fill) override;
    void line(const QLineF &line, const Stroke &stroke) override;
    void text(const QPointF &origin, const QString &text, const QFont &font, const QColor &colour) override;

private:
    SvgChartWriter(QIODevice &out, int dpi);

    // The following operations are in the coordinates of an item whose origin lies at offset.
    void beginItem(const QPointF &offset);
    // Closes what the item opened (its clip groups).
    void endItem();
    // x and y moved to the document's coordinates, by half a pixel more for strokes of odd width
    // (see Stroke).
    qreal x(qreal value, const Stroke &stroke = Stroke::none()) const;
    qreal y(qreal value, const Stroke &stroke = Stroke::none()) const;

    SvgShapes m_svg;        // the document being written
    int m_dpi;              // resolution fonts are sized for
    QPointF m_offset;       // document position of the current item's origin
    int m_openGroups = 0;   // clip groups the current item opened
};

} // namespace brenvo
