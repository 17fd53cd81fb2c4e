// Help and About.
#include "services/helpsystem.h"

#include "services/frmabout.h"
#include "project/pathutil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace brenvo {

// Finds a help file in a folder, hands it to the desktop, and explains a failure in a message box.
// The showHelp() overload with a parent builds on the plain one and reports only when that returns
// false. The About box takes its text from here too.
QString HelpSystem::helpDocument(const QString &folder)
{
    // The order is the preference: with both BV.chm and help.html present, BV.chm is returned.
    for (const char *name : {"BK.chm", "BV.chm", "help.html"}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        // A folder that happens to bear one of these names is passed over.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool HelpSystem::showHelp()
{
    const QString document = helpDocument(PathUtil::programFolder());
    // With no document the launcher is not called at all.
    return !document.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

bool HelpSystem::showHelp(QWidget *parent)
{
    if (showHelp())
        return true;
    // The plain overload returns only a bool, so the document is looked up again to tell the two
    // failures apart.
    const QString folder = PathUtil::programFolder();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Brenvo"),
                    failureText(helpDocument(folder), folder), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("helpNotShown"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
    return false;
}

QString HelpSystem::failureText(const QString &document, const QString &folder)
{
    // An empty document means no file was found; otherwise the file exists but could not be
    // opened, and its path is given.
    if (document.isEmpty())
        return tr("Το αρχείο βοήθειας δεν βρέθηκε στο φάκελο: ") + QDir::toNativeSeparators(folder);
    return tr("Δεν βρέθηκε πρόγραμμα για την εμφάνιση της βοήθειας (για παράδειγμα φυλλομετρητής ιστού).")
        + QLatin1Char('\n') + tr("Ανοίξτε το αρχείο βοήθειας: ") + QDir::toNativeSeparators(document);
}

QString HelpSystem::aboutText()
{
    return QStringLiteral("<p>Διαγράμματα ροής για τα πρώτα μαθήματα αλγορίθμων: σχεδίαση, εκτέλεση βήμα προς "
                          "βήμα, μεταβλητές, στοίβα τιμών και οθόνη.</p>"
                          "<p>Δημιουργοί: η ομάδα ανάπτυξης του Brenvo.<br>"
                          "Χρησιμοποιεί τη βιβλιοθήκη Qt (LGPL v3) και τις γραμματοσειρές DejaVu.</p>"
                          "<p>Άδεια χρήσης: MIT (αρχείο LICENSE που συνοδεύει το πρόγραμμα).</p>"
                          "<p>Το πρόγραμμα διατίθεται «ως έχει», χωρίς καμία εγγύηση.</p>");
}

void HelpSystem::showAbout(QWidget *parent)
{
    frmAbout box(parent);
    box.exec();
}

} // namespace brenvo
