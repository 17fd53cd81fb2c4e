// Puts a chart on paper or into a PDF: every page drawn from the items' own description
// (ChartItem::draw through a PainterSink, as the canvas and the PNG draw them), so shapes stay
// vectors and captions stay text a PDF reader finds. The chart fits on one page or is split
// across pages at 100% (ChartPageLayout); each page may carry a header with the chart's file name
// and the date. The zoom level of the canvas plays no part.
#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace brenvo {

class ChartScene;

class ChartPrinter
{
public:
    struct Options {
        bool header = true; // file name and date at the top of every page
        QString title;      // the file name in the header
        QString date;       // the date in the header, as it is to be shown
        // Drawn on one more page after the chart's (portrait, from the paint rect's corner),
        // given the room on that page in device units; none when empty.
        std::function<void(QPainter &painter, const QSizeF &room)> appendix;
    };

    // Draws the chart onto device's pages, in device's page size and margins; the orientation is
    // chosen here. The device must count ChartImageExporter::textDpi() dots per inch, so that a
    // canvas pixel is one device unit and fonts come out as on the canvas. False with *error
    // when the device cannot be painted on.
    static bool print(ChartScene &scene, QPagedPaintDevice &device, const Options &options, QString *error = nullptr);
    // The chart as a PDF document (A4, 10 mm margins) written to out.
    static bool writePdf(ChartScene &scene, QIODevice &out, const Options &options, QString *error = nullptr);
    // The same into the file at path, made whole first and then written as every export is
    // (beside the file and renamed over it); false with *error.
    static bool writePdfFile(ChartScene &scene, const QString &path, const Options &options, QString *error = nullptr);
    // The date as headers show it (day/month/year).
    static QString today();
};

} // namespace brenvo
