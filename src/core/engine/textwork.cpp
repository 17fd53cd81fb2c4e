// Chunked text work of the actions.
#include "engine/textwork.h"

#include "engine/builtins.h"
#include "engine/enginehost.h"

namespace brenvo {

namespace {

// The end of the chunk from `from`, moved back so as not to part a surrogate pair.
qsizetype chunkEnd(QStringView text, qsizetype from)
{
    qsizetype end = from + TextWork::kChunk;
    if (end >= text.size())
        return text.size();
    if (text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
        --end;
    return end;
}

} // namespace

bool TextWork::poll()
{
    if (!m_interrupted)
        m_interrupted = m_host.stepInterrupted();
    return m_interrupted;
}

bool TextWork::appendChunked(QString &out, QStringView text)
{
    for (qsizetype from = 0; from < text.size();) {
        if (from != 0 && poll())
            return false;
        const qsizetype end = chunkEnd(text, from);
        out.append(text.mid(from, end - from));
        from = end;
    }
    return true;
}

bool TextWork::join(const QString &a, const QString &b, QString &out, qsizetype capacity)
{
    const qsizetype size = a.size() + b.size();
    if (size <= kChunk) {
        out = a + b;
        return true;
    }
    QString r;
    r.reserve(qMax(size, capacity));
    if (!appendChunked(r, a) || poll() || !appendChunked(r, b))
        return false;
    out = std::move(r);
    return true;
}

bool TextWork::unquote(const QString &text, QString &out)
{
    if (text.size() <= kChunk || text.front() != u'"' || text.back() != u'"') {
        out = Builtins::unquote(text);
        return true;
    }
    QString r;
    r.reserve(text.size() - 2);
    if (!appendChunked(r, QStringView(text).mid(1, text.size() - 2)))
        return false;
    out = std::move(r);
    return true;
}

bool TextWork::caseFold(const QString &text, QString &out)
{
    if (text.size() <= kChunk) {
        out = text.toCaseFolded();
        return true;
    }
    // Case folding maps every code point on its own, so chunks that keep surrogate pairs whole
    // fold to the same text as the whole.
    QString r;
    r.reserve(text.size());
    const QStringView view(text);
    for (qsizetype from = 0; from < text.size();) {
        if (from != 0 && poll())
            return false;
        const qsizetype end = chunkEnd(view, from);
        r.append(view.mid(from, end - from).toString().toCaseFolded());
        from = end;
    }
    out = std::move(r);
    return true;
}

} // namespace brenvo
