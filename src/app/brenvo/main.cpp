// brenvo: the flowchart editor and runner.
#include "codegen/pythonexporter.h"
#include "editor/chartimageexporter.h"
#include "editor/chartscene.h"
#include "editor/fonttextmeasurer.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "startup/startup.h"
#include "services/twips.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

void printError(const QString &text)
{
    std::fprintf(stderr, "brenvo: %s\n", text.toLocal8Bit().constData());
}

// brenvo --export-image CHART OUT: draws CHART as the canvas shows it into OUT (PNG or SVG).
int exportImage(const QStringList &args)
{
    if (args.size() != 3) {
        printError(QStringLiteral("usage: brenvo --export-image CHART OUT"));
        return 2;
    }
    const QString chart = QFileInfo(args.at(1)).absoluteFilePath();
    const QString out = args.at(2);

    brenvo::FontTextMeasurer measurer;
    brenvo::Document doc;
    doc.setMeasurer(&measurer);
    doc.setTwipsPerPixel(brenvo::Twips::perPixel());
    QStringList messages;
    QObject::connect(&doc, &brenvo::Document::messageRaised, [&messages](const QString &text) { messages << text; });
    if (!QFileInfo(chart).isFile() || !brenvo::ProjectFile::load_FILE(doc, chart)) {
        printError(QStringLiteral("cannot load %1").arg(args.at(1)));
        for (const QString &m : messages)
            printError(m);
        return 2;
    }
    int status = 0;
    {
        brenvo::ChartScene scene(doc);
        QObject::connect(&scene, &brenvo::ChartScene::badShapePainted, [](int code) {
            printError(QStringLiteral("Εσφαλμένη ιδιότητα Σχήματος: ") + QString::number(code));
        });
        QString error;
        if (!brenvo::ChartImageExporter::exportImage(scene, out, &error)) {
            printError(QStringLiteral("cannot write %1: %2").arg(out, error));
            status = 2;
        }
    }
    doc.setMeasurer(nullptr);
    return status;
}

// brenvo --export-code CHART OUT.py: writes CHART and the charts it calls as one Python program.
int exportCode(const QStringList &args)
{
    if (args.size() != 3) {
        printError(QStringLiteral("usage: brenvo --export-code CHART OUT.py"));
        return 2;
    }
    QString error;
    if (!brenvo::PythonExporter::exportToFile(args.at(1), args.at(2), &error)) {
        printError(error.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exporting an image needs no display: use the offscreen platform unless one is chosen.
    // Exporting code needs nothing but the core.
    if (argc > 1 && std::strcmp(argv[1], "--export-code") == 0) {
        QCoreApplication app(argc, argv);
        return exportCode(QCoreApplication::arguments().mid(1));
    }
    const bool exporting = argc > 1 && std::strcmp(argv[1], "--export-image") == 0;
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brenvo"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVO_VERSION));
    const QStringList args = QApplication::arguments().mid(1);

    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        std::printf("Usage: brenvo [FILE]\n"
                    "       brenvo --export-image CHART OUT\n"
                    "       brenvo --export-code CHART OUT.py\n"
                    "Draws and runs flowcharts. FILE is a project file (.brv) to open.\n");
        return 0;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
        std::printf("brenvo %s\n", BRENVO_VERSION);
        return 0;
    }

    if (exporting)
        return exportImage(args);

    brenvo::StartUp startUp(args);
    return startUp.exec();
}
