// Help and About: the help document beside the program opened with the system's document
// launcher, and the About box.
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace brenvo {

class HelpSystem
{
    Q_DECLARE_TR_FUNCTIONS(HelpSystem) // messages go through the language files' table
public:
    // The help document in folder: the compiled help "BK.chm" or "BV.chm" when present, else our
    // own "help.html"; empty when none is there.
    static QString helpDocument(const QString &folder);
    // Opens the help document of the program's folder; false when there is none or the
    // launcher refuses it.
    static bool showHelp();
    // Opens the help document like showHelp(); when that fails (no help file, no program to show
    // it) a message box over `parent` says so and names the file, so the student can open it.
    static bool showHelp(QWidget *parent);
    // The text of that message for the help document `document` looked for in `folder`.
    static QString failureText(const QString &document, const QString &folder);
    // The About box's text: purpose, credits, licence, disclaimer (rich text on one line).
    static QString aboutText();
    static void showAbout(QWidget *parent);
};

} // namespace brenvo
