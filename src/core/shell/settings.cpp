// Settings file.
#include "shell/settings.h"

#include "project/safefile.h"
#include "text/codepage.h"

#include <QFile>

namespace brenvo {

const QString Settings::kShouldAssociate = QStringLiteral("SHOULD_ASSOCIATE");
const QString Settings::kLanguage = QStringLiteral("LANGUAGE");
const QString Settings::kStartUpFlow = QStringLiteral("START_UP_FLOW");
const QString Settings::kAssociateYes = QStringLiteral("ASSOCIATE_IF_REQUIRED=YES");
const QString Settings::kAssociateNo = QStringLiteral("ASSOCIATE_IF_REQUIRED=NO");

namespace {

// Splits text into lines ended by CR LF, a lone LF or a lone CR; a last line without an end
// counts when it has any character.
QStringList readLines(const QString &text)
{
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace

void Settings::setDefaultSettings()
{
    m_values[0] = kAssociateYes;
    m_values[1] = QStringLiteral("ENGLISH");
    m_values[2].clear();
}

bool Settings::loadSettings(const QString &path)
{
    QFile file(path);
    bool ok = false;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(64 * 1024);
        // A file with NUL bytes is not a text file; taking its bytes as a chart name would make
        // every later start fail.
        if (!bytes.contains('\0')) {
            const QStringList lines = readLines(CodePage::decodeFile(bytes));
            if (lines.size() >= 3) {
                for (int i = 0; i < 3; ++i)
                    m_values[i] = lines.at(i);
                ok = true;
            }
        }
        file.close();
    }
    if (!ok) {
        setDefaultSettings();
        saveSettings(path);
    }
    return ok;
}

bool Settings::saveSettings(const QString &path) const
{
    QString text;
    for (const QString &value : m_values)
        text += value + QStringLiteral("\r\n");
    // Written beside and renamed over the old file, every write checked: a full disk or a
    // crash leaves the old settings whole instead of a cut file.
    return SafeFile::writeWhole(path, CodePage::encodeFile(text));
}

int Settings::indexOf(const QString &key) const
{
    const QString *keys[3] = {&kShouldAssociate, &kLanguage, &kStartUpFlow};
    for (int i = 0; i < 3; ++i) {
        if (key.compare(*keys[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Settings::getSetting(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? QString() : m_values[i];
}

void Settings::setSetting(const QString &key, const QString &value)
{
    const int i = indexOf(key);
    if (i >= 0)
        m_values[i] = value;
}

bool Settings::allowsAssociation() const
{
    return m_values[0].compare(kAssociateYes, Qt::CaseInsensitive) == 0;
}

} // namespace brenvo
