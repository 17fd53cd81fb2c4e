// Chart image export.
#include "editor/chartimageexporter.h"

#include "editor/chartprinter.h"
#include "editor/chartscene.h"
#include "editor/errormarkeritem.h"
#include "editor/overlaylayer.h"
#include "editor/selectoritem.h"
#include "editor/svgchartwriter.h"
#include "project/safefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <array>
#include <cmath>

namespace brenvo {

namespace {

// Gathers the steps from a chart scene to an image file. exportImage picks the format from the
// path, asks refusal whether the chart can be drawn, builds the whole file in a memory buffer and
// only then touches the disk. PNG goes through renderImage, PDF through ChartPrinter and SVG
// through SvgChartWriter. imageArea supplies the bounds used by the size check and by the drawing,
// so both agree on the picture's extent. Editor marks are hidden on the live scene during the work
// and put back by scope objects, also on early returns.
constexpr int kMargin = 20;

// Hides what belongs to the editor and its run, not to the chart (the selection frame, the
// error ring, the layers of marks such as the coverage of the last check) while an image is
// made, and shows it again afterwards.
class RunStateHidden
{
public:
    explicit RunStateHidden(ChartScene &scene)
        : m_items{scene.selector(), scene.errorMarker()}
    {
        for (QGraphicsItem *item : scene.items())
            if (!item->parentItem() && qobject_cast<OverlayLayer *>(item->toGraphicsObject()))
                m_items.push_back(item);
        for (QGraphicsItem *item : m_items) {
            m_shown.push_back(item && item->isVisible());
            if (item)
                item->setVisible(false);
        }
    }
    ~RunStateHidden()
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i])
                m_items[i]->setVisible(m_shown[i]);
    }
    RunStateHidden(const RunStateHidden &) = delete;
    RunStateHidden &operator=(const RunStateHidden &) = delete;

private:
    std::vector<QGraphicsItem *> m_items; // the items hidden
    std::vector<bool> m_shown;            // whether each was shown
};

// Renders the scene's area into the painter's device, without the selection frame.
void renderArea(ChartScene &scene, QPainter &painter, const QRect &area)
{
    // Needs a name: an unnamed temporary would show the items again before the drawing starts.
    const RunStateHidden hidden(scene);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), ChartScene::canvasColour());
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Source and target have the same size, so one canvas unit becomes one pixel, and the area's
    // top-left, which may be negative, lands on pixel (0, 0). The view's zoom plays no part
    // because the scene is rendered directly.
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), QRectF(area), Qt::IgnoreAspectRatio);
}

QString formatOf(const QString &path)
{
    // Only the part after the last dot counts: "plan.v2.PNG" gives "png". A name without a dot
    // gives an empty format, which exportImage turns down.
    return QFileInfo(path).suffix().toLower();
}

} // namespace

int ChartImageExporter::textDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}

QRect ChartImageExporter::imageArea(const ChartScene &scene)
{
    const QRectF content = scene.contentRect();
    if (content.isNull())
        return QRect(0, 0, kMargin, kMargin);
    // In double precision: the chart's positions may lie anywhere a float reaches.
    const double left = std::min(0.0, std::floor(content.left()) - kMargin);
    // The origin stays in the picture: a chart starting at 50 gives min(0, 30) = 0, one starting
    // at -30.5 gives -31 - 20 = -51.
    const double top = std::min(0.0, std::floor(content.top()) - kMargin);
    const double right = std::ceil(content.right()) + kMargin;
    const double bottom = std::ceil(content.bottom()) + kMargin;
    const double limit = double(kMaxCoordinate);
    // Checked while still in double, since converting an infinite or too large value to int is
    // undefined.
    for (double edge : {left, top, right, bottom})
        if (!std::isfinite(edge) || std::fabs(edge) > limit)
            return QRect();
    // QRect's bottom-right corner is inclusive, hence the - 1: edges -51 and 121 give columns -51
    // to 120, a width of 172.
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

QString ChartImageExporter::refusal(const ChartScene &scene, const QString &format)
{
    const QRect area = imageArea(scene);
    if (area.isNull())
        return QStringLiteral("Το διάγραμμα εκτείνεται πέρα από τις θέσεις ±%1 και δεν μπορεί να σχεδιαστεί.")
            .arg(kMaxCoordinate);
    // Widened before multiplying: each side can exceed 33 million pixels, and their product would
    // overflow an int.
    const qint64 pixels = qint64(area.width()) * area.height();
    // Only PNG has a pixel limit. An image of 8000 × 7000 is 56 million pixels and is refused,
    // while the same chart passes as SVG or PDF.
    if (format == QLatin1String("png") && pixels > kMaxPngPixels) {
        const QLocale greek(QLocale::Greek, QLocale::Greece);
        return QStringLiteral("Η εικόνα PNG θα είχε %1 × %2 εικονοστοιχεία (%3 εκατομμύρια), περισσότερα από "
                              "τα %4 εκατομμύρια που επιτρέπονται. Εξαγάγετε το διάγραμμα ως SVG.")
            .arg(area.width())
            .arg(area.height())
            .arg(greek.toString(double(pixels) / 1e6, 'f', 1))
            .arg(kMaxPngPixels / 1'000'000);
    }
    return QString();
}

QImage ChartImageExporter::renderImage(ChartScene &scene)
{
    if (!refusal(scene, QStringLiteral("png")).isEmpty())
        return QImage();
    const QRect area = imageArea(scene);
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return image; // not enough memory
    // Inches to metres: 96 dpi gives 96 / 0.0254, rounded to 3780. It must be set before the
    // painter starts, because point-sized fonts are scaled by the image's resolution.
    const int dotsPerMeter = qRound(textDpi() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    renderArea(scene, painter, area);
    painter.end();
    return image;
}

bool ChartImageExporter::exportImage(ChartScene &scene, const QString &path, QString *error)
{
    const QString format = formatOf(path);
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (format != QLatin1String("png") && format != QLatin1String("svg") && format != QLatin1String("pdf"))
        return fail(QStringLiteral("Άγνωστος τύπος εικόνας \"%1\": επιτρέπονται .png, .svg και .pdf.").arg(format));
    const QString refused = refusal(scene, format);
    if (!refused.isEmpty())
        return fail(refused);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Breakpoints belong to the editing session, not to the picture of the chart.
    scene.setBreakpointsShown(false);
    const auto showMarks = qScopeGuard([&scene] { scene.setBreakpointsShown(true); });
    if (format == QLatin1String("png")) {
        const QImage image = renderImage(scene);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            return fail(QStringLiteral("Η εικόνα δεν μπόρεσε να σχηματιστεί."));
    } else if (format == QLatin1String("pdf")) {
        // A file on its own, without the header of the printed pages.
        ChartPrinter::Options options;
        options.header = false;
        options.title = QFileInfo(path).completeBaseName();
        QString reason;
        if (!ChartPrinter::writePdf(scene, buffer, options, &reason))
            return fail(reason);
    } else {
        const RunStateHidden hidden(scene);
        SvgChartWriter::write(scene, imageArea(scene), ChartScene::canvasColour(), textDpi(),
                              QFileInfo(path).completeBaseName(), buffer);
    }
    buffer.close();
    // Beside the file and renamed over it; a FIFO or device is written in place, never replaced.
    QString reason;
    if (!SafeFile::writeWhole(path, bytes, &reason))
        return fail(reason);
    return true;
}

} // namespace brenvo
