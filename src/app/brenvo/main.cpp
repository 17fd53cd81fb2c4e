// brenvo: the flowchart editor and runner.
#include "codegen/codewriter.h"
#include "codegen/glossaimporter.h"
#include "codegen/pythonexporter.h"
#include "commands/layoutblocks.h"
#include "editor/chartimageexporter.h"
#include "editor/chartscene.h"
#include "editor/fonttextmeasurer.h"
#include "project/document.h"
#include "project/pathutil.h"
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

const char kUsage[] = "Usage: brenvo [FILE]\n"
                      "       brenvo --export-image CHART OUT\n"
                      "       brenvo --export-code CHART OUT.py [--readable]\n"
                      "       brenvo --export-code CHART OUT.glo|OUT.gls|OUT.alg\n"
                      "       brenvo --layout CHART OUT.brv\n"
                      "       brenvo --import-code PROGRAM.glo OUT.brv\n"
                      "       brenvo --help | --version\n"
                      "Draws and runs flowcharts. FILE is a project file (.brv) to open.\n"
                      "The exports need no display; the editor does.\n";

// An export that would write over the chart it reads would lose the chart: refused, with
// status 2 and nothing written. Paths are compared as files, however they are spelt.
bool overwritesItsChart(const QString &chart, const QString &out)
{
    if (!brenvo::PathUtil::sameFile(chart, out))
        return false;
    printError(QStringLiteral("%1 is the chart itself; nothing written").arg(out));
    return true;
}

// Whether the editor can open a window: a platform chosen by the user, or an X or Wayland
// display to connect to. Without one Qt would abort in its platform plugin.
bool haveDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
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
    if (overwritesItsChart(chart, out))
        return 2;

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

// Loads CHART as the editor shows it (its blocks measured by the canvas's fonts); false, with
// the reasons printed, when it cannot be read.
bool loadMeasured(brenvo::Document &doc, const QString &given)
{
    const QString chart = QFileInfo(given).absoluteFilePath();
    doc.setTwipsPerPixel(brenvo::Twips::perPixel());
    QStringList messages;
    const auto connection = QObject::connect(&doc, &brenvo::Document::messageRaised,
                                             [&messages](const QString &text) { messages << text; });
    const bool loaded = QFileInfo(chart).isFile() && brenvo::ProjectFile::load_FILE(doc, chart);
    QObject::disconnect(connection);
    if (!loaded) {
        printError(QStringLiteral("cannot load %1").arg(given));
        for (const QString &m : messages)
            printError(m);
    }
    return loaded;
}

// brenvo --layout CHART OUT.brv: CHART laid out as "Τακτοποίηση διαγράμματος" does, into OUT.
int layoutChart(const QStringList &args)
{
    if (args.size() != 3) {
        printError(QStringLiteral("usage: brenvo --layout CHART OUT.brv"));
        return 2;
    }
    if (overwritesItsChart(args.at(1), args.at(2)))
        return 2;
    brenvo::FontTextMeasurer measurer;
    brenvo::Document doc;
    doc.setMeasurer(&measurer);
    int status = 0;
    if (!loadMeasured(doc, args.at(1))) {
        status = 2;
    } else {
        QString error;
        QObject::connect(&doc, &brenvo::Document::messageRaised, [&error](const QString &text) { error = text; });
        doc.apply(std::make_unique<brenvo::LayoutBlocks>());
        if (!error.isEmpty()) {
            printError(error);
            status = 2;
        } else if (!brenvo::ProjectFile::writeChart(doc, args.at(2), &error)) {
            printError(QStringLiteral("cannot write %1: %2").arg(args.at(2), error));
            status = 2;
        }
    }
    doc.setMeasurer(nullptr);
    return status;
}

// brenvo --import-code PROGRAM.glo OUT.brv: the chart of a ΓΛΩΣΣΑ program, laid out, into OUT;
// nothing is written when the program cannot be read whole.
int importCode(const QStringList &args)
{
    if (args.size() != 3) {
        printError(QStringLiteral("usage: brenvo --import-code PROGRAM.glo OUT.brv"));
        return 2;
    }
    brenvo::FontTextMeasurer measurer;
    QString error;
    if (!brenvo::GlossaImporter::importToFile(args.at(1), args.at(2), &measurer, nullptr, &error)) {
        printError(QStringLiteral("%1: %2").arg(args.at(1), error));
        return 2;
    }
    return 0;
}

// brenvo --export-code CHART OUT.py: writes CHART and the charts it calls as one Python program
// that behaves as a run does; with --readable as plain Python of the chart's structure. OUT.glo or
// OUT.gls: one ΓΛΩΣΣΑ program; OUT.alg: the textbook's pseudo-code.
int exportCode(const QStringList &args)
{
    const bool readable = args.size() == 4 && args.at(3) == QLatin1String("--readable");
    if (args.size() != 3 && !readable) {
        printError(QStringLiteral("usage: brenvo --export-code CHART OUT.py [--readable] | OUT.glo | OUT.gls | OUT.alg"));
        return 2;
    }
    if (overwritesItsChart(args.at(1), args.at(2)))
        return 2;
    QString error;
    brenvo::CodeWriter::Language language;
    const bool structured = brenvo::CodeWriter::languageOf(args.at(2), &language);
    if (readable && (!structured || language != brenvo::CodeWriter::Language::Python)) {
        printError(QStringLiteral("--readable writes Python: the output must end in .py"));
        return 2;
    }
    if (structured && (readable || language != brenvo::CodeWriter::Language::Python)) {
        QStringList notes;
        if (!brenvo::CodeWriter::exportToFile(args.at(1), args.at(2), &notes, &error)) {
            printError(error.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            return 2;
        }
        // Where the program says the chart another way than block for block.
        for (const QString &n : notes)
            std::printf("%s\n", n.toLocal8Bit().constData());
        return 0;
    }
    if (!brenvo::PythonExporter::exportToFile(args.at(1), args.at(2), &error)) {
        printError(error.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version print and end before Qt is started: they work anywhere, with no display.
    const char *first = argc > 1 ? argv[1] : "";
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("Brenvo %s\n", BRENVO_VERSION);
        return 0;
    }
    // Exporting an image needs no display: use the offscreen platform unless one is chosen.
    // Exporting code needs nothing but the core.
    if (std::strcmp(first, "--export-code") == 0) {
        QCoreApplication app(argc, argv);
        return exportCode(QCoreApplication::arguments().mid(1));
    }
    const bool laying = std::strcmp(first, "--layout") == 0;
    const bool importing = std::strcmp(first, "--import-code") == 0;
    const bool exporting = laying || importing || std::strcmp(first, "--export-image") == 0;
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!exporting && !haveDisplay()) {
        std::fputs("brenvo: no display (DISPLAY and WAYLAND_DISPLAY are not set): the editor needs one; "
                   "see brenvo --help for what runs without\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brenvo"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVO_VERSION));
    const QStringList args = QApplication::arguments().mid(1);

    if (laying)
        return layoutChart(args);
    if (importing)
        return importCode(args);
    if (exporting)
        return exportImage(args);

    brenvo::StartUp startUp(args);
    return startUp.exec();
}
