// Run log.
#include "engine/runlog.h"

#include "project/pathutil.h"
#include "project/privatefile.h"
#include "text/codepage.h"

#include <QDir>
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

bool RunLog::create(const QDateTime &now)
{
    // Created new and private: a file or link planted at the predictable name is left alone and
    // the log takes the next free numbered name instead.
    const QString wanted = GetTempDir() + makeLogName(GetComputerName(), now) + QStringLiteral(".txt");
    const QString opening = QStringLiteral("  \r\n") + QStringLiteral("      ********Εκκίνηση προγράμματος********\r\n")
        + timeStamp(now) + QStringLiteral("-Άνοιγμα προγράμματος\r\n");
    const QString written = PrivateFile::createNew(wanted, CodePage::encode1253(opening));
    if (written.isEmpty()) {
        m_logName.clear();
        return false;
    }
    const QString fileName = written.mid(written.lastIndexOf(QLatin1Char('/')) + 1);
    m_logName = fileName.left(fileName.size() - 4);
    return true;
}

bool RunLog::writeLog(const QString &text, const QDateTime &now)
{
    if (m_logName.isEmpty())
        return false;
    return PrivateFile::append(filePath(), CodePage::encode1253(timeStamp(now) + QLatin1Char('-') + text + QStringLiteral("\r\n")));
}

} // namespace brenvo
