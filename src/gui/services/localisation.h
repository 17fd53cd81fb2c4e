// The program's languages: the language files beside the executable, applied to every window
// as it is first shown (and to the hidden main window of a stand-alone copy when it loads), and
// the Greek translation of Qt's own stock dialog texts, used when no language file is active.
// With language files, the program's messages passed through tr() are looked up in their
// message table.
#pragma once

#include "shell/clang.h"

#include <QObject>

class QTranslator;
class QWidget;

namespace brenvo {

class Localisation : public QObject
{
    Q_OBJECT
public:
    // Errors of the language files show in message boxes unless `errorBox` is given.
    explicit Localisation(QObject *parent = nullptr, CLang::ErrorBox errorBox = CLang::ErrorBox());
    ~Localisation() override;

    // Loads the language tables from folder (message boxes for their errors) and, when there is
    // no language file, installs the Greek texts of Qt's dialogs from folder's translations/.
    // From then on every window is translated when it is first shown.
    void setUp(const QString &folder);

    // Translates the window now, by its object name (each window object once), then sends it a
    // LanguageChange event so that a window laying out its controls by hand can fit the new texts.
    void translate(QWidget *window);

    const CLang &lang() const { return m_lang; }
    // Whether Qt's dialog texts are in Greek.
    bool qtTranslationInstalled() const { return m_qtTranslator != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CLang m_lang;                          // the language tables
    QTranslator *m_messages = nullptr;     // the message table, while language files are active
    QTranslator *m_qtTranslator = nullptr; // Greek texts of Qt's dialogs, when installed
};

} // namespace brenvo
