// Help and About: the help document beside the program opened with the system's document
// launcher, and the About box.
#pragma once

#include <QString>

class QWidget;

namespace brenvo {

class HelpSystem
{
public:
    // The help document in folder: the compiled help "BK.chm" or "BV.chm" when present, else our
    // own "help.html"; empty when none is there.
    static QString helpDocument(const QString &folder);
    // Opens the help document of the program's folder; false when there is none or the
    // launcher refuses it.
    static bool showHelp();
    // The About box's text: purpose, credits, licence, disclaimer (rich text on one line).
    static QString aboutText();
    static void showAbout(QWidget *parent);
};

} // namespace brenvo
