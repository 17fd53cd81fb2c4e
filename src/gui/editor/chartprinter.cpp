// Chart printer.
#include "editor/chartprinter.h"

#include "editor/chartimageexporter.h"
#include "editor/chartitem.h"
#include "editor/chartpagelayout.h"
#include "editor/chartscene.h"
#include "editor/paintersink.h"
#include "project/safefile.h"
#include "services/fonts.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPageSize>

namespace brenvo {

namespace {

// Room between the header and the chart, in canvas pixels.
constexpr qreal kHeaderGap = 8;

// Pairs an item with bounds taken once, so the page loop can skip it cheaply. The pointer is
// borrowed from the scene, so the scene must keep its items until print() returns.
struct PlacedItem {
    const ChartItem *item; // drawn
    QRectF area;           // its bounds on the canvas
};

} // namespace

QString ChartPrinter::today()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Plans the pages first and paints afterwards: the refusal, the room left by the header and the
// orientation are all settled before the painter begins, so a refused chart puts nothing on the
// device.
bool ChartPrinter::print(ChartScene &scene, QPagedPaintDevice &device, const Options &options, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QRect area = ChartImageExporter::imageArea(scene);
    // A null area means the chart reaches past the coordinate limit. The pixel limit in refusal()
    // applies to "png" alone, so "pdf" yields just the reason about positions.
    if (area.isNull())
        return fail(ChartImageExporter::refusal(scene, QStringLiteral("pdf")));

    const QFont headerFont = Fonts::dialogText();
    // Measured against the device, so the height is in the same units as the page room below.
    // Without a header it is 0 and the same sums hold.
    const qreal headerHeight = options.header ? QFontMetricsF(headerFont, &device).height() + kHeaderGap : 0;
    // The room for the chart on a page of either orientation, the header taken off.
    QPageLayout page = device.pageLayout();
    const int dpi = device.logicalDpiX();
    // This turns a copy of the layout, not the device. A4 with 10 mm margins at 96 dpi leaves
    // about 718 by 1047 pixels upright, less the header.
    page.setOrientation(QPageLayout::Portrait);
    const QSizeF portrait = QSizeF(page.paintRectPixels(dpi).size()) - QSizeF(0, headerHeight);
    page.setOrientation(QPageLayout::Landscape);
    const QSizeF landscape = QSizeF(page.paintRectPixels(dpi).size()) - QSizeF(0, headerHeight);
    const ChartPageLayout layout = ChartPageLayout::plan(QRectF(area), portrait, landscape);
    // Set before begin(), which opens the first page with the orientation the device has by then.
    device.setPageOrientation(layout.orientation());
    const QSizeF pageRoom = layout.orientation() == QPageLayout::Portrait ? portrait : landscape;

    // Bottom to top, as the canvas stacks them; their bounds once, not once per page.
    std::vector<PlacedItem> items;
    const QList<QGraphicsItem *> all = scene.items(Qt::AscendingOrder);
    items.reserve(size_t(all.size()));
    for (const QGraphicsItem *item : all) {
        // Anything that is not a ChartItem has no draw() and stays off the paper, as do hidden
        // items.
        const auto *chartItem = dynamic_cast<const ChartItem *>(item);
        if (chartItem && item->isVisible())
            items.push_back({chartItem, item->sceneBoundingRect()});
    }

    QPainter painter;
    if (!painter.begin(&device))
        return fail(QStringLiteral("Η εκτύπωση δεν μπόρεσε να ξεκινήσει."));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<QRectF> &pages = layout.pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so three parts need two calls.
        if (i > 0)
            device.newPage();
        painter.save();
        if (options.header) {
            painter.setFont(headerFont);
            painter.setPen(Qt::black);
            const QRectF line(0, 0, pageRoom.width(), headerHeight - kHeaderGap);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, options.title);
            QString right = options.date;
            if (pages.size() > 1)
                right += QStringLiteral("    %1/%2").arg(i + 1).arg(pages.size());
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
            painter.translate(0, headerHeight);
        }
        const QRectF part = pages[i];
        // The clip is set before scaling, hence in page units: a part 1000 wide at scale 0.6 is
        // clipped at 600. Without it, items crossing the part's edge would spill into the margins.
        painter.setClipRect(QRectF(QPointF(0, 0), part.size() * layout.scale()));
        painter.scale(layout.scale(), layout.scale());
        // Applied after the scale, so it counts in canvas pixels: with the part's left at -20 and
        // scale 0.5, canvas x 130 lands at 75.
        painter.translate(-part.topLeft());
        // The canvas's grey stays on the screen: paper is white.
        for (const PlacedItem &placed : items) {
            // An item in the strip shared by two pages meets both parts and is drawn on both.
            if (!placed.area.intersects(part))
                continue;
            painter.save();
            painter.translate(placed.item->scenePos());
            PainterSink sink(painter);
            sink.setGround(Qt::white);
            placed.item->draw(sink);
            painter.restore();
        }
        painter.restore();
    }
    if (options.appendix) {
        // A new orientation takes effect from the next page, so it is set before newPage().
        device.setPageOrientation(QPageLayout::Portrait);
        device.newPage();
        painter.resetTransform();
        painter.setClipping(false);
        // The appendix has no header of ours, so the height taken off above is given back.
        options.appendix(painter, portrait + QSizeF(0, headerHeight));
    }
    painter.end();
    return true;
}

bool ChartPrinter::writePdfFile(ChartScene &scene, const QString &path, const Options &options, QString *error)
{
    // The PDF is built in memory, so a failed print returns before the file at path is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writePdf(scene, buffer, options, error))
        return false;
    buffer.close();
    return SafeFile::writeWhole(path, bytes, error);
}

bool ChartPrinter::writePdf(ChartScene &scene, QIODevice &out, const Options &options, QString *error)
{
    QPdfWriter writer(&out);
    // At the resolution texts are measured at, one page unit equals one canvas pixel. print()
    // reads it back as the device's dpi, so it must be set first.
    writer.setResolution(ChartImageExporter::textDpi());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("Brenvo"));
    writer.setTitle(options.title);
    return print(scene, writer, options, error);
}

} // namespace brenvo
