// Run log.
#include "engine/runlog.h"

#include "project/pathutil.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace brenvo {

namespace {
QString trimAtNul(const QString &s)
{
    const int nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}
} // namespace

QString RunLog::makeLogName(const QString &computerName, const QDateTime &now, const QLocale &locale)
{
    // A "/" left anywhere would turn the name into a path.
    QString name = makeStampedName(QStringLiteral("BVXLOG"), computerName, now, locale);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

QString RunLog::makeStampedName(const QString &head, const QString &computerName, const QDateTime &now,
                                const QLocale &locale)
{
    QString date = locale.toString(now.date(), QLocale::ShortFormat);
    date.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The user's time format with seconds, without a time-zone name.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    QString time = locale.toString(now.time(), timeFormat.trimmed());
    time.replace(QLatin1Char(':'), QLatin1Char('_'));
    return head + QLatin1Char('_') + computerName + QLatin1Char('_') + date + QLatin1Char('_') + time;
}

QString RunLog::timeStamp(const QDateTime &now)
{
    return now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

QString RunLog::GetTempDir()
{
    return PathUtil::addTrailingSlash(trimAtNul(QDir::tempPath()));
}

QString RunLog::GetComputerName()
{
    return trimAtNul(QSysInfo::machineHostName()).left(255);
}

QString RunLog::filePath() const
{
    return GetTempDir() + m_logName + QStringLiteral(".txt");
}

bool RunLog::append(const QString &text, bool truncate)
{
    QFile file(filePath());
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(mode))
        return false;
    const QByteArray bytes = CodePage::encode1253(text);
    return file.write(bytes) == bytes.size();
}

bool RunLog::create(const QDateTime &now)
{
    m_logName = makeLogName(GetComputerName(), now);
    return append(QStringLiteral("  \r\n")
                      + QStringLiteral("      ********Εκκίνηση προγράμματος********\r\n")
                      + timeStamp(now) + QStringLiteral("-Άνοιγμα προγράμματος\r\n"),
                  true);
}

bool RunLog::writeLog(const QString &text, const QDateTime &now)
{
    if (m_logName.isEmpty())
        return false;
    return append(timeStamp(now) + QLatin1Char('-') + text + QStringLiteral("\r\n"), false);
}

} // namespace brenvo
