// Fuzz target helpers.
#include "fuzzinput.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace brenvo {

QString FuzzInput::writeFile(const std::uint8_t *data, std::size_t size, const QString &fileName)
{
    // Made on the first call and shared by later ones, so writing the same name again replaces the
    // earlier contents.
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    const QString path = dir.filePath(fileName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

void FuzzInput::startApplication()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both need
    // static storage.
    static int argc = 1;
    static char name[] = "brenvo-fuzz";
    static char *argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    // Must precede the constructor, which picks the platform plugin; a value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole process, as libFuzzer never returns from its loop.
    new QApplication(argc, argv);
}

} // namespace brenvo
