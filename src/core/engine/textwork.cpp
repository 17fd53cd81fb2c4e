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

bool TextWork::extractFileName(const QString &path, QString &out)
{
    if (path.size() <= kChunk) {
        out = Builtins::extractFileName(path);
        return true;
    }
    // The name begins after the last separator of either kind, looked for from the end.
    const QChar *p = path.constData();
    qsizetype start = 0;
    for (qsizetype end = path.size(); end > 0 && start == 0;) {
        const qsizetype from = qMax<qsizetype>(0, end - kChunk);
        for (qsizetype j = end; j > from; --j)
            if (p[j - 1] == u'/' || p[j - 1] == u'\\') {
                start = j;
                break;
            }
        end = from;
        if (start == 0 && end > 0 && poll())
            return false;
    }
    if (start == 0) {
        out = path;
        return true;
    }
    QString r;
    r.reserve(path.size() - start);
    if (!appendChunked(r, QStringView(path).mid(start)))
        return false;
    out = std::move(r);
    return true;
}

} // namespace brenvo
