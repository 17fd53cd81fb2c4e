// Chart image export.
#include "editor/chartimageexporter.h"

#include "editor/chartscene.h"
#include "editor/selectoritem.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace brenvo {

namespace {

constexpr int kMargin = 20;

// Renders the scene's area into the painter's device, without the selection frame.
void renderArea(ChartScene &scene, QPainter &painter, const QRect &area)
{
    SelectorItem *selector = scene.selector();
    const bool framed = selector->isVisible();
    selector->setVisible(false);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), ChartScene::canvasColour());
    painter.setRenderHint(QPainter::Antialiasing, false);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), QRectF(area), Qt::IgnoreAspectRatio);
    selector->setVisible(framed);
}

} // namespace

QRect ChartImageExporter::imageArea(const ChartScene &scene)
{
    const QRectF content = scene.contentRect();
    if (content.isNull())
        return QRect(0, 0, kMargin, kMargin);
    const int left = std::min(0, int(std::floor(content.left())) - kMargin);
    const int top = std::min(0, int(std::floor(content.top())) - kMargin);
    const int right = int(std::ceil(content.right())) + kMargin;
    const int bottom = int(std::ceil(content.bottom())) + kMargin;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QImage ChartImageExporter::renderImage(ChartScene &scene)
{
    const QRect area = imageArea(scene);
    QImage image(area.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    renderArea(scene, painter, area);
    painter.end();
    return image;
}

bool ChartImageExporter::exportImage(ChartScene &scene, const QString &path, QString *error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("png")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!renderImage(scene).save(&buffer, "PNG")) {
            if (error)
                *error = QStringLiteral("Η εικόνα δεν μπόρεσε να σχηματιστεί.");
            return false;
        }
    } else if (suffix == QLatin1String("svg")) {
        const QRect area = imageArea(scene);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(area.size());
        svg.setViewBox(QRect(QPoint(0, 0), area.size()));
        svg.setTitle(QFileInfo(path).completeBaseName());
        QPainter painter(&svg);
        renderArea(scene, painter, area);
        painter.end();
    } else {
        if (error)
            *error = QStringLiteral("Άγνωστος τύπος εικόνας \"%1\": επιτρέπονται .png και .svg.").arg(suffix);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace brenvo
