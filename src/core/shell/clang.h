// The language layer: language files beside the executable ("_lang.dat" with window and
// message sections, "_msg.dat" with the source messages) that retranslate every window as it
// loads. Without "_lang.dat" nothing changes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace brenvo {

class LangTarget;

class CLang
{
public:
    // Shows an error message box with this text; the gui installs one, tests record them.
    using ErrorBox = std::function<void(const QString &text)>;

    explicit CLang(ErrorBox errorBox = ErrorBox()) : m_errorBox(std::move(errorBox)) {}

    // Set-up at start: the language file is folder + "_lang.dat"; when it exists the messages
    // of "_msg.dat" and of its message sections are loaded and their numbers compared.
    void setUp(const QString &folder);

    bool languageFileExists() const { return m_exists; }
    QString languageFilePath() const { return m_langPath; }
    const QStringList &sourceMessages() const { return m_sourceMessages; }
    const QStringList &translatedMessages() const { return m_translatedMessages; }

    // Translates a window from its section of the language file (read afresh each time).
    // Errors show "Load_from_Lang_File:" + window name + " - " + description; what was
    // translated before the error stays.
    void translateWindow(LangTarget &window) const;

private:
    void loadMessages(const QString &folder);
    void error(const QString &text) const;

    ErrorBox m_errorBox;              // shows the layer's message boxes
    QString m_langPath;               // folder + "_lang.dat"
    bool m_exists = false;            // the language file existed at set-up
    QStringList m_sourceMessages;     // lines of "_msg.dat"
    QStringList m_translatedMessages; // lines of the message sections of "_lang.dat"
};

} // namespace brenvo
