// The actions' work on texts that grows with their length (joining, copying, case folding),
// done in chunks when a text is long, with the host asked between chunks whether the step must
// end (EngineHost::stepInterrupted). Short texts take the plain way and never ask, so a run
// without limits pays nothing for it.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace brenvo {

class EngineHost;

class TextWork
{
public:
    // Characters of one chunk; work on texts up to this long is never interrupted.
    static constexpr qsizetype kChunk = qsizetype(1) << 16;

    explicit TextWork(EngineHost &host)
        : m_host(host)
    {
    }

    // Whether the step in progress was abandoned: an action seeing it returns at once, changing
    // nothing.
    bool interrupted() const { return m_interrupted; }
    // Forgets it, for the next step.
    void clear() { m_interrupted = false; }
    // Asks the host (the step stays abandoned once it was); true when the step must end.
    bool poll();
    // poll() every kChunk characters of a loop over a text longer than kChunk: at i a multiple
    // of kChunk (above 0) when watching.
    bool pollAt(qsizetype i, bool watching)
    {
        return watching && i != 0 && (i & (kChunk - 1)) == 0 && poll();
    }

    // a + b in out, with room for `capacity` characters when that is more; false (out
    // unchanged) when interrupted.
    bool join(const QString &a, const QString &b, QString &out, qsizetype capacity = 0);
    // Builtins::unquote of the text in out; false when interrupted.
    bool unquote(const QString &text, QString &out);
    // text.toCaseFolded() in out; false when interrupted.
    bool caseFold(const QString &text, QString &out);
    // The sign of QString::localeAwareCompare(a, b) in *result (-1, 0 or 1); false when
    // interrupted. Long texts are compared as Qt does (ICU's collator of the default locale's
    // collation, set as QCollator sets it, or the texts' code units for the C locale), through
    // iterators that poll as they move.
    bool localeAwareCompare(const QString &a, const QString &b, int *result);
    // Builtins::extractFileName of the path in out; false when interrupted.
    bool extractFileName(const QString &path, QString &out);

    // A locale's ICU collator, set up as QCollator sets it, with what long comparisons need.
    struct Collation;
    // The default locale's collation made now (null for the C locale): making it takes a few
    // milliseconds that no poll interrupts, so a caller under a time limit makes it before its
    // clock starts and shares it with every work (shareCollation), in any thread.
    static std::shared_ptr<const Collation> prepareCollation();
    // Long comparisons use a copy of the collation while it is the default locale's.
    void shareCollation(const std::shared_ptr<const Collation> &collation);
    // Whether a long comparison in the default locale has its collation at hand (nothing to
    // make first).
    bool collationReady() const;

private:
    // Appends the text to out chunk by chunk; false when interrupted.
    bool appendChunked(QString &out, QStringView text);

    // The collation of the default locale, made anew when that changes; none for the C locale.
    const Collation *collation();

    EngineHost &m_host;          // answers whether to go on
    bool m_interrupted = false;  // the step in progress was abandoned
    std::shared_ptr<Collation> m_collation; // the default locale's last asked for, kept for the next comparison
};

} // namespace brenvo
