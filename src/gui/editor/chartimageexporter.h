// Draws a chart as the canvas shows it (blocks, lines, arrow heads, dots, labels; no selection
// frame) into a PNG, SVG or PDF file, at scale 1 whatever the canvas's zoom level, with 20 pixels
// of canvas colour around it. The SVG and the PDF hold vector shapes and real text; charts too
// large to draw are refused before any drawing.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace brenvo {

class ChartScene;

class ChartImageExporter
{
public:
    // A PNG of more pixels than this is refused (it would take minutes and gigabytes to draw).
    static constexpr qint64 kMaxPngPixels = 50'000'000;
    // No edge of an image may lie further from the origin than this: canvas positions are
    // single-precision numbers, which cannot tell neighbouring pixels apart beyond it.
    static constexpr qint64 kMaxCoordinate = qint64(1) << 24;

    // The resolution texts are measured at (that of the screen, as for every font metric without
    // a device); images and pages are drawn at it so that point-sized fonts come out as large as
    // measured.
    static int textDpi();
    // The canvas area an image of the scene shows: from min(0, left-most item - 20) and
    // min(0, top-most item - 20) to 20 pixels past the right-most and bottom-most item. A null
    // rectangle when the chart reaches beyond kMaxCoordinate (it cannot be drawn).
    static QRect imageArea(const ChartScene &scene);
    // Why the scene cannot be drawn as an image of `format` ("png" or "svg"); empty when it can.
    static QString refusal(const ChartScene &scene, const QString &format);
    // The scene drawn into an image of imageArea's size; pixel (x, y) shows canvas point
    // (x + area.left, y + area.top). A null image when a PNG of it would be refused.
    static QImage renderImage(ChartScene &scene);
    // Writes the scene to path as PNG, SVG or PDF (ChartPrinter), chosen by the extension (ignoring case). On
    // failure or refusal returns false with the reason in *error; an existing file is then left
    // as it was.
    static bool exportImage(ChartScene &scene, const QString &path, QString *error = nullptr);
};

} // namespace brenvo
