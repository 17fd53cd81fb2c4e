// Draws a chart as the canvas shows it (blocks, lines, arrow heads, dots, labels; no selection
// frame) into a PNG or SVG file, at scale 1, with 20 pixels of canvas colour around it.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace brenvo {

class ChartScene;

class ChartImageExporter
{
public:
    // The canvas area an image of the scene shows: from min(0, left-most item - 20) and
    // min(0, top-most item - 20) to 20 pixels past the right-most and bottom-most item.
    static QRect imageArea(const ChartScene &scene);
    // The scene drawn into an image of imageArea's size; pixel (x, y) shows canvas point
    // (x + area.left, y + area.top).
    static QImage renderImage(ChartScene &scene);
    // Writes the scene to path as PNG or SVG, chosen by the extension (ignoring case). On
    // failure returns false with the reason in *error; an existing file is then left as it was.
    static bool exportImage(ChartScene &scene, const QString &path, QString *error = nullptr);
};

} // namespace brenvo
