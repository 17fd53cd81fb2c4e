// Registry module.
#include "shell/registrymodule.h"

#include "project/safefile.h"
#include "text/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace brenvo {

namespace {

// Reads and writes string values in .ini files by section and entry; hive names are recognised but
// cannot be read or written. Reading and writing both resolve the root with getRootKey(), load the
// whole file as lines and scan for the section, then for the entry inside it. Nothing is cached
// between calls, and a write puts the whole file back from its lines. A failed write is reported
// through warn() as well as by its result, a failed read by its status alone.
const char *const kHives[] = {"HKCR", "HKCU", "HKLM", "HKU", "HKCC", "HKDD"};

QStringList readIniLines(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QString text = CodePage::decodeFile(file.readAll());
    // Folding CR LF into LF keeps a stray CR off the line ends. writeRegValue() joins with CR LF,
    // so a file with plain LF ends is converted by its first write.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece; dropping it keeps the file from growing by a
    // blank line at each write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null text for any other line.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

// The entry name of a "name=value" line (empty name when the line has no "=").
QString entryOf(const QString &line, QString *value = nullptr)
{
    // The first "=" divides the line: "a=b=c" gives the entry "a" and the value "b=c". Without
    // one, *value is left untouched.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return line.left(eq).trimmed();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

RegistryModule::Root RegistryModule::getRootKey(const QString &keyRoot) const
{
    Root root;
    // Hives are tried before the file system, so a file named just "HKCU" is not taken as a root.
    // The name returned is the table's spelling: "hkcu" gives "HKCU".
    for (const char *hive : kHives) {
        if (same(keyRoot, QLatin1String(hive))) {
            root.kind = Root::Hive;
            root.name = QLatin1String(hive);
            return root;
        }
    }
    // A folder or a missing path leaves the kind None, so a write never creates a new .ini file.
    if (!keyRoot.isEmpty() && QFileInfo(keyRoot).isFile()) {
        root.kind = Root::IniFile;
        root.name = keyRoot;
    }
    return root;
}

long RegistryModule::readRegValue(const QString &keyRoot, const QString &keyName, const QString &subKeyRef,
                                  const QString &type, const QString &defaultValue, QString &keyVal) const
{
    const Root root = getRootKey(keyRoot);
    if (root.kind != Root::IniFile || type.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0)
        return kNotFound;
    bool ok = false;
    const QStringList lines = readIniLines(root.name, &ok);
    if (!ok)
        return kNotFound;
    // A missing section or entry is still a success and yields the default; keyVal stays untouched
    // only on the kNotFound returns.
    QString found = defaultValue;
    bool inSection = false;
    for (const QString &line : lines) {
        const QString section = sectionOf(line);
        if (!section.isNull()) {
            inSection = same(section, keyName);
            continue;
        }
        QString value;
        // The empty name is ruled out because entryOf() gives an empty one for a line without "=",
        // which would then match.
        if (inSection && !subKeyRef.isEmpty() && same(entryOf(line, &value), subKeyRef)) {
            // Quotes around the whole value are not part of it.
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            found = value;
            break;
        }
    }
    keyVal = found.left(255);
    return kSuccess;
}

bool RegistryModule::writeRegValue(const QString &keyRoot, const QString &keyName, const QString &subKeyRef,
                                   const QString &type, const QString &keyVal) const
{
    const QString failure = QStringLiteral("Unable to write registry or .ini file value.");
    const QString title = QStringLiteral("fWriteValue");
    const Root root = getRootKey(keyRoot);
    if (root.kind != Root::IniFile || keyName.isEmpty() || subKeyRef.isEmpty()
        || type.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0) {
        warn(title, failure);
        return false;
    }
    bool ok = false;
    QStringList lines = readIniLines(root.name, &ok);
    const QString entryLine = subKeyRef + QLatin1Char('=') + keyVal;
    int sectionLine = -1;
    // Follows the last non-blank line of the section, so a new entry lands above the blank lines
    // before the next header. With "[A]", "x=1", "", "[B]" it goes from 1 to 2 and stays there.
    int insertAt = -1;
    bool replaced = false;
    for (int i = 0; i < lines.size() && !replaced; ++i) {
        const QString section = sectionOf(lines.at(i));
        if (!section.isNull()) {
            if (sectionLine >= 0)
                break; // past the end of our section
            if (same(section, keyName)) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (same(entryOf(lines.at(i)), subKeyRef)) {
            // The whole line is replaced, so the entry takes the caller's spelling and any quotes
            // around the old value go.
            lines[i] = entryLine;
            replaced = true;
        } else if (!lines.at(i).trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!replaced) {
        if (sectionLine < 0) {
            lines << QLatin1Char('[') + keyName + QLatin1Char(']') << entryLine;
        } else {
            lines.insert(insertAt, entryLine);
        }
    }
    // Complete or not at all: the new text is written beside the file and renamed over it.
    const QByteArray bytes = CodePage::encodeFile(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // After a failed read the lines hold nothing but the new entry, so ok is tested first to keep
    // them from replacing the file's contents.
    if (!ok || !SafeFile::writeWhole(root.name, bytes)) {
        warn(title, failure);
        return false;
    }
    return true;
}

void RegistryModule::warn(const QString &title, const QString &text) const
{
    // Calling an empty std::function would throw, and the constructor's default is an empty one.
    if (m_warning)
        m_warning(title, text);
}

} // namespace brenvo
