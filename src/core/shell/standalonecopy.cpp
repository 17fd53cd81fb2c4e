// Stand-alone copy.
#include "shell/standalonecopy.h"

#include "project/pathutil.h"
#include "project/fileerrortext.h"
#include "project/safefile.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace brenvo {

namespace {

// Copies from to to, replacing to; false with the reason in *error. The copy is written beside
// `to` and renamed over it only when complete, so a failure leaves `to` as it was.
bool copyReplacing(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (!source.exists()) {
        *error = QStringLiteral("Το αρχείο ") + from + QStringLiteral(" δεν βρέθηκε.");
        return false;
    }
    if (!source.open(QIODevice::ReadOnly)) {
        *error = FileErrorText::describe(source, errno);
        return false;
    }
    SafeFile target(to);
    if (!target.openReplacing()) {
        *error = target.errorText();
        return false;
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size()) {
            *error = target.errorText();
            target.cancel();
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        *error = FileErrorText::describe(source, errno);
        target.cancel();
        return false;
    }
    // Every write and the rename checked: a full disk leaves `to` as it was.
    if (!target.commit()) {
        *error = target.errorText();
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
    if (PathUtil::sameFile(target, executable)) {
        *error = QStringLiteral("Το εκτελέσιμο δεν μπορεί να αντιγραφεί πάνω στον εαυτό του.");
        return false;
    }
    // Nor may the copy or its settings file take the chart's place: the chart would be lost.
    if (PathUtil::sameFile(target, chart) || PathUtil::sameFile(settingsPathFor(target), chart)) {
        *error = QStringLiteral("Το εκτελέσιμο δεν μπορεί να γραφτεί πάνω στη ροή: ") + chart;
        return false;
    }
    if (!copyReplacing(executable, target, error))
        return false;
    // A device or FIFO written in place keeps its own permissions.
    if (SafeFile::kindOf(target) == SafeFile::Kind::Replaced)
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther
                                          | QFile::ReadOwner | QFile::WriteOwner);

    const QString chartName = PathUtil::getFileNamePart(chart);
    Settings settings;
    settings.setDefaultSettings();
    settings.setSetting(Settings::kShouldAssociate, Settings::kAssociateNo);
    settings.setSetting(Settings::kStartUpFlow, chartName);
    settings.saveSettings(settingsPathFor(target));

    // Qt's own dialog texts in Greek: without the compiled translations beside it the copy's
    // stock buttons would be English. Their absence is no failure.
    const QString qmName = QStringLiteral("translations/brenvo_qt_el.qm");
    const QString qm = PathUtil::getFolderPart(executable) + qmName;
    const QString qmBeside = PathUtil::getFolderPart(target) + qmName;
    if (QFileInfo(qm).isFile() && !PathUtil::sameFile(qm, qmBeside) && QDir().mkpath(PathUtil::getFolderPart(qmBeside))) {
        QString ignored;
        copyReplacing(qm, qmBeside, &ignored);
    }

    // The chart may already be the file beside the copy, whatever the spelling of the two paths.
    const QString besideCopy = PathUtil::getFolderPart(target) + chartName;
    if (!PathUtil::sameFile(chart, besideCopy) && !copyReplacing(chart, besideCopy, error))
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
