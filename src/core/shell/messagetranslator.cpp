// Message table translator.
#include "shell/messagetranslator.h"

#include "shell/clang.h"

namespace brenvo {

namespace {

// The translation of one line: found as it stands, or with its outer blanks ignored and kept
// around the translation (a table edited by hand may lose a trailing blank); null when absent.
QString translateLine(const QStringList &sources, const QStringList &translations, const QString &line)
{
    int i = sources.indexOf(line);
    if (i >= 0 && i < translations.size())
        return translations.at(i);
    const QString core = line.trimmed();
    if (core.isEmpty())
        return line;
    for (i = 0; i < sources.size() && i < translations.size(); ++i) {
        if (sources.at(i).trimmed() == core) {
            const qsizetype lead = line.indexOf(core);
            return line.left(lead) + translations.at(i).trimmed() + line.mid(lead + core.size());
        }
    }
    return QString();
}

} // namespace

MessageTranslator::MessageTranslator(const CLang &lang, QObject *parent)
    : QTranslator(parent)
    , m_lang(lang)
{
}

QString MessageTranslator::translateLines(const QStringList &sources, const QStringList &translations,
                                          const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const QString translated = translateLine(sources, translations, line);
        if (translated.isNull())
            return QString();
        line = translated;
    }
    return lines.join(QLatin1Char('\n'));
}

QString MessageTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return QString();
    return translateLines(m_lang.sourceMessages(), m_lang.translatedMessages(), QString::fromUtf8(sourceText));
}

bool MessageTranslator::isEmpty() const
{
    return m_lang.sourceMessages().isEmpty();
}

} // namespace brenvo
