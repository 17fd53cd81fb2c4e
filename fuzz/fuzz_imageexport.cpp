// Fuzzes the image export: the bytes are loaded as a chart, placed on the canvas scene and drawn
// as SVG and (when it is not refused and small enough to draw quickly) as a raster image. A
// written SVG must be well-formed XML.
#include "editor/chartimageexporter.h"
#include "editor/chartscene.h"
#include "editor/fonttextmeasurer.h"
#include "fuzzinput.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "services/twips.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brenvo;

namespace {
// Raster images above this are skipped: the exporter's own refusal limit is far larger, and
// drawing such images would only slow the fuzzer down.
constexpr qint64 kMaxFuzzPixels = 4'000'000;

// Stops the run when the file at path is not well-formed XML.
void requireWellFormed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        std::fprintf(stderr, "exported SVG is not well-formed: %s\n", qPrintable(xml.errorString()));
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput::startApplication();
    const QString path = FuzzInput::writeFile(data, size, QStringLiteral("chart.brv"));
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    doc.setTwipsPerPixel(Twips::perPixel());
    if (ProjectFile::load_FILE(doc, path)) {
        ChartScene scene(doc);
        const QRect area = ChartImageExporter::imageArea(scene);
        ChartImageExporter::refusal(scene, QStringLiteral("png"));
        const QString svg = FuzzInput::writeFile(nullptr, 0, QStringLiteral("chart.svg"));
        if (ChartImageExporter::exportImage(scene, svg))
            requireWellFormed(svg);
        if (!area.isNull() && qint64(area.width()) * area.height() <= kMaxFuzzPixels)
            ChartImageExporter::renderImage(scene);
    }
    doc.setMeasurer(nullptr);
    return 0;
}
