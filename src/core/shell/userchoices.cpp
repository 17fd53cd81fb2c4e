// User choices.
#include "shell/userchoices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace brenvo {

UserChoices::UserChoices(const QString &file)
    : m_file(file)
{
}

QString UserChoices::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/choices.ini");
}

QString UserChoices::value(const QString &key, const QString &fallback) const
{
    // This test comes first, so an empty path, a folder or a missing file gives the fallback
    // without a QSettings object being made.
    if (m_file.isEmpty() || !QFileInfo(m_file).isFile())
        return fallback;
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

bool UserChoices::setValue(const QString &key, const QString &value)
{
    // mkpath() also succeeds when the folder already exists, so this fails just for an empty path
    // or a folder that cannot be made.
    if (m_file.isEmpty() || !QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return false;
    // Only a regular file (or none yet) is ever replaced.
    const QFileInfo info(m_file);
    if (info.exists() && !info.isFile())
        return false;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(key, value);
    // sync() writes now instead of when the object is destroyed, so the status read next covers
    // the write itself.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace brenvo
