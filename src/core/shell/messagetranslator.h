// The message table of the language files as a Qt translator: a program message passed through
// tr() / QCoreApplication::translate() comes back translated when each of its lines is one of
// the source messages of "_msg.dat" (the line of the same number in the message sections of
// "_lang.dat" replaces it). Installed only while language files are active, so the Greek
// messages stand unchanged otherwise.
#pragma once

#include <QTranslator>

namespace brenvo {

class CLang;

class MessageTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit MessageTranslator(const CLang &lang, QObject *parent = nullptr);

    // The translation of sourceText (UTF-8) whatever its context; a null text when a line of it
    // has no translation, so that the caller keeps the source.
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    // The translation of one message, line by line; a null text when a line has none.
    static QString translateLines(const QStringList &sources, const QStringList &translations, const QString &text);

private:
    const CLang &m_lang; // the language layer holding both message lists
};

} // namespace brenvo
