// Stand-alone copy.
#include "shell/standalonecopy.h"

#include "project/pathutil.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace brenvo {

namespace {

// Copies from to to, replacing to; false with the reason in *error.
bool copyReplacing(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (!source.exists()) {
        *error = QStringLiteral("Το αρχείο ") + from + QStringLiteral(" δεν βρέθηκε.");
        return false;
    }
    QFile target(to);
    if (target.exists() && !target.remove()) {
        *error = target.errorString();
        return false;
    }
    if (!source.copy(to)) {
        *error = source.errorString();
        return false;
    }
    return true;
}

QString withoutExe(const QString &path)
{
    return path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? path.left(path.size() - 4) : path;
}

} // namespace

QString StandAloneCopy::settingsPathFor(const QString &target)
{
    return withoutExe(target) + QStringLiteral(".ini");
}

QString StandAloneCopy::programFileName(const QString &target)
{
    return PathUtil::getFileNamePart(target);
}

bool StandAloneCopy::make(const QString &executable, const QString &chart, const QString &target, QString *error)
{
    // Replacing the running program's own file would destroy it.
    if (QFileInfo(target).exists() && QFileInfo(target).canonicalFilePath() == QFileInfo(executable).canonicalFilePath()) {
        *error = QStringLiteral("Το εκτελέσιμο δεν μπορεί να αντιγραφεί πάνω στον εαυτό του.");
        return false;
    }
    if (!copyReplacing(executable, target, error))
        return false;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther
                                      | QFile::ReadOwner | QFile::WriteOwner);

    const QString chartName = PathUtil::getFileNamePart(chart);
    Settings settings;
    settings.setDefaultSettings();
    settings.setSetting(Settings::kShouldAssociate, Settings::kAssociateNo);
    settings.setSetting(Settings::kStartUpFlow, chartName);
    settings.saveSettings(settingsPathFor(target));

    const QString besideCopy = PathUtil::getFolderPart(target) + chartName;
    if (chart.compare(besideCopy, Qt::CaseInsensitive) != 0 && !copyReplacing(chart, besideCopy, error))
        return false;
    return true;
}

QString StandAloneCopy::doneMessage(const QString &target)
{
    const QString name = withoutExe(programFileName(target));
    const QString exe = programFileName(target);
    // Through the language files' message table, when they are active.
    const auto tr = [](const char *text) { return QCoreApplication::translate("StandAloneCopy", text); };
    return tr("Προσοχή: ") + QStringLiteral("\r\n\r\n")
        + tr("  Όλα τα αρχεία τύπου \".brv\"  (συμπεριλαμβανομένων των συναρτήσεων) που χρησιμοποιούνται στο διάγραμμα ροής")
        + QStringLiteral("\r\n") + tr("  πρέπει να αντιγραφούν μαζί με τα αρχεία ") + QLatin1Char('"') + exe
        + QLatin1Char('"') + QStringLiteral(" and ") + QLatin1Char('"') + name + QStringLiteral(".ini")
        + QLatin1Char('"') + QLatin1Char('.') + QStringLiteral("\r\n  ");
}

} // namespace brenvo
