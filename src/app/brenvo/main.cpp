// brenvo: the flowchart editor and runner.
#include "editor/frmmain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// A path from the command line: quotes removed; a relative path is looked up in the program's
// folder first, then in the current folder.
QString resolveArgument(QString arg)
{
    if (arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')))
        arg = arg.mid(1, arg.size() - 2);
    if (arg.isEmpty() || QDir::isAbsolutePath(arg))
        return arg;
    const QString inProgramFolder = QDir(QCoreApplication::applicationDirPath()).filePath(arg);
    if (QFileInfo::exists(inProgramFolder))
        return inProgramFolder;
    return QFileInfo(arg).absoluteFilePath();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brenvo"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVO_VERSION));
    const QStringList args = QApplication::arguments().mid(1);

    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        std::printf("Usage: brenvo [FILE]\n"
                    "       brenvo --export-image CHART OUT\n"
                    "Draws and runs flowcharts. FILE is a project file (.brv) to open.\n");
        return 0;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
        std::printf("brenvo %s\n", BRENVO_VERSION);
        return 0;
    }

    brenvo::frmMain window;
    window.show();
    if (!args.isEmpty())
        window.load_FILE(resolveArgument(args.first()));
    return app.exec();
}
