// A small reader and writer of configuration values by root, key and entry, after the classic
// registry module: a root is a registry hive name ("HKCR", "HKCU", ...) or the path of an .ini
// file. This system has no registry, so the hives hold nothing and cannot be written; .ini files
// are read and written with the classic section and entry rules.
#pragma once

#include <QString>
#include <functional>

namespace brenvo {

class RegistryModule
{
public:
    // What a root text names.
    struct Root {
        enum Kind { None, Hive, IniFile };
        Kind kind = None;
        QString name; // the hive's short name in capitals, or the .ini file's path
    };

    // Status of a read: 0 on success, else a system error code.
    static constexpr long kSuccess = 0;
    static constexpr long kNotFound = 2; // no such key or root

    // Shows a warning box (title, text); the gui installs one, tests record them.
    using Warning = std::function<void(const QString &title, const QString &text)>;
    explicit RegistryModule(Warning warning = Warning()) : m_warning(std::move(warning)) {}

    // "HKCR", "HKCU", "HKLM", "HKU", "HKCC", "HKDD" (ignoring case) name hives; any other text
    // names an .ini file, which is the root when it exists; otherwise there is no root.
    Root getRootKey(const QString &keyRoot) const;

    // Reads the string value `subKeyRef` of key `keyName` into keyVal. For an .ini root the key
    // is the section and the value the entry (both ignoring case); a missing entry gives
    // `defaultValue`; at most 255 characters are kept. A hive (none on this system) leaves
    // keyVal untouched and gives kNotFound. `type` is "S", the only type supported.
    long readRegValue(const QString &keyRoot, const QString &keyName, const QString &subKeyRef, const QString &type,
                      const QString &defaultValue, QString &keyVal) const;

    // Writes the string value; for an .ini root creates the section or entry as needed and
    // keeps the rest of the file. Any failure shows "Unable to write registry or .ini file
    // value." titled "fWriteValue" and returns false.
    bool writeRegValue(const QString &keyRoot, const QString &keyName, const QString &subKeyRef, const QString &type,
                       const QString &keyVal) const;

private:
    void warn(const QString &title, const QString &text) const;

    Warning m_warning; // shows the module's warning boxes
};

} // namespace brenvo
