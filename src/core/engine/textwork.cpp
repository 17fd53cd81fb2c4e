// Chunked text work of the actions.
#include "engine/textwork.h"

#include "engine/builtins.h"
#include "engine/enginehost.h"

#include <QLocale>

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <memory>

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

int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A string's ICU iterator that polls the work every kChunk steps forward, and ends the text
// once the work is interrupted (the comparison then means nothing and is dropped).
struct WatchedIterator {
    UCharIterator iter; // first, so that ICU's pointer to it is one to the whole
    TextWork *work;
    UCharIteratorNext *next;
    UCharIteratorCurrent *current;
    UCharIteratorHasNext *hasNext;
    qsizetype steps = 0;

    WatchedIterator(QStringView text, TextWork *w)
        : work(w)
    {
        uiter_setString(&iter, reinterpret_cast<const UChar *>(text.data()), int32_t(text.size()));
        next = iter.next;
        current = iter.current;
        hasNext = iter.hasNext;
        iter.next = [](UCharIterator *it) -> UChar32 {
            auto *self = reinterpret_cast<WatchedIterator *>(it);
            if (++self->steps >= TextWork::kChunk) {
                self->steps = 0;
                self->work->poll();
            }
            return self->work->interrupted() ? U_SENTINEL : self->next(it);
        };
        iter.current = [](UCharIterator *it) -> UChar32 {
            auto *self = reinterpret_cast<WatchedIterator *>(it);
            return self->work->interrupted() ? U_SENTINEL : self->current(it);
        };
        iter.hasNext = [](UCharIterator *it) -> UBool {
            auto *self = reinterpret_cast<WatchedIterator *>(it);
            return !self->work->interrupted() && self->hasNext(it);
        };
    }
};

} // namespace

bool TextWork::localeAwareCompare(const QString &a, const QString &b, int *result)
{
    if ((a.size() <= kChunk && b.size() <= kChunk) || a.isEmpty() || b.isEmpty()) {
        *result = sign(QString::localeAwareCompare(a, b));
        return true;
    }
    const QLocale collation = QLocale().collation();
    UCollator *collator = nullptr;
    if (collation.language() != QLocale::C) {
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open(collation.bcp47Name().toLatin1().replace('-', '_').constData(), &status);
        if (U_FAILURE(status)) {
            collator = nullptr;
        } else {
            // QCollator's settings, case sensitive.
            ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
            status = U_ZERO_ERROR;
            ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
            status = U_ZERO_ERROR;
            ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
            status = U_ZERO_ERROR;
            ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        }
    }
    if (collator) {
        const std::unique_ptr<UCollator, void (*)(UCollator *)> owned(collator, &ucol_close);
        WatchedIterator left(a, this);
        WatchedIterator right(b, this);
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult c = ucol_strcollIter(collator, &left.iter, &right.iter, &status);
        if (interrupted())
            return false;
        if (U_SUCCESS(status)) {
            *result = c == UCOL_LESS ? -1 : (c == UCOL_GREATER ? 1 : 0);
            return true;
        }
    }
    // The C locale (or no collator): code unit by code unit, a chunk at a time.
    const QStringView x(a);
    const QStringView y(b);
    const qsizetype common = qMin(x.size(), y.size());
    for (qsizetype from = 0; from < common; from += kChunk) {
        if (from != 0 && poll())
            return false;
        const qsizetype n = qMin(kChunk, common - from);
        const int c = x.mid(from, n).compare(y.mid(from, n));
        if (c != 0) {
            *result = sign(c);
            return true;
        }
    }
    *result = sign(int(x.size() > y.size()) - int(x.size() < y.size()));
    return true;
}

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
