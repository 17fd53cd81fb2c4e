// Fuzzes the settings readers: the bytes are loaded as the program's settings file (which may
// be rewritten with the defaults) and, written again, read and then written as an .ini root of
// the registry module. Neither a crash nor an escaping exception is acceptable.
#include "fuzzinput.h"
#include "shell/registrymodule.h"
#include "shell/settings.h"

#include <cstddef>
#include <cstdint>

using namespace brenvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString settingsPath = FuzzInput::writeFile(data, size, QStringLiteral("brenvo.ini"));
    Settings settings;
    settings.loadSettings(settingsPath);
    for (const QString &key : {Settings::kShouldAssociate, Settings::kLanguage, Settings::kStartUpFlow})
        settings.getSetting(key);
    settings.allowsAssociation();

    const QString iniPath = FuzzInput::writeFile(data, size, QStringLiteral("values.ini"));
    RegistryModule registry([](const QString &, const QString &) {});
    QString value;
    for (const char *section : {"General", "Settings", ""})
        for (const char *entry : {"Language", "Path", "x"})
            registry.readRegValue(iniPath, QLatin1String(section), QLatin1String(entry), QStringLiteral("S"),
                                  QStringLiteral("default"), value);
    registry.writeRegValue(iniPath, QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("S"),
                           QStringLiteral("C:\\Brenvo"));
    registry.readRegValue(iniPath, QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("S"),
                          QString(), value);
    return 0;
}
