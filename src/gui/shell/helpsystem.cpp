// Help and About.
#include "shell/helpsystem.h"

#include "shell/startup.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace brenvo {

// Finds the help document in the program's folder and hands it to the desktop to open, and builds
// the About box from a fixed text and two version numbers. showHelp() goes through helpDocument(),
// so without a file nothing is opened.
QString HelpSystem::helpDocument(const QString &folder)
{
    // The order is the preference: help.html is used only when neither .chm file exists. isFile()
    // passes over a folder of that name.
    for (const char *name : {"BK.chm", "BV.chm", "help.html"}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool HelpSystem::showHelp()
{
    const QString document = helpDocument(StartUp::programFolder());
    // False both when no document was found and when the desktop could not open it.
    return !document.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

QString HelpSystem::aboutText()
{
    return QStringLiteral("<h3>Brenvo %1</h3>"
                          "<p>Διαγράμματα ροής για τα πρώτα μαθήματα αλγορίθμων: σχεδίαση, εκτέλεση βήμα προς "
                          "βήμα, μεταβλητές, στοίβα τιμών και οθόνη.</p>"
                          "<p>Δημιουργοί: η ομάδα ανάπτυξης του Brenvo.<br>"
                          "Χρησιμοποιεί τη βιβλιοθήκη Qt %2 (LGPL v3) και τις γραμματοσειρές DejaVu.</p>"
                          "<p>Άδεια χρήσης: όπως ορίζει το αρχείο LICENSE που συνοδεύει το πρόγραμμα.</p>"
                          "<p>Το πρόγραμμα διατίθεται «ως έχει», χωρίς καμία εγγύηση.</p>")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()));
}

void HelpSystem::showAbout(QWidget *parent)
{
    QMessageBox::about(parent, QStringLiteral("Σχετικά με το Brenvo"), aboutText());
}

} // namespace brenvo
