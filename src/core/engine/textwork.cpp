// Chunked text work of the actions.
#include "engine/textwork.h"

#include "engine/builtins.h"
#include "engine/enginehost.h"

#include <QLocale>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uiter.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <algorithm>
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

// A string's ICU iterator that polls the work every kChunk steps forward. Once the work is
// interrupted it reads its filler, a letter the other side's iterator does not read: the
// collator then meets a primary difference at once and returns (its answer is dropped), where
// an end of both texts would send it over every element it has buffered, unpolled.
struct WatchedIterator {
    UCharIterator iter; // first, so that ICU's pointer to it is one to the whole
    TextWork *work;
    UCharIteratorNext *next;
    UCharIteratorCurrent *current;
    UCharIteratorHasNext *hasNext;
    UChar32 filler; // what it reads once interrupted
    qsizetype steps = 0;

    WatchedIterator(QStringView text, TextWork *w, UChar32 fill)
        : work(w)
        , filler(fill)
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
            return self->work->interrupted() ? self->filler : self->next(it);
        };
        iter.current = [](UCharIterator *it) -> UChar32 {
            auto *self = reinterpret_cast<WatchedIterator *>(it);
            return self->work->interrupted() ? self->filler : self->current(it);
        };
        iter.hasNext = [](UCharIterator *it) -> UBool {
            auto *self = reinterpret_cast<WatchedIterator *>(it);
            return self->work->interrupted() || self->hasNext(it);
        };
    }
};

// The comparison of long texts under the collation most locales have (tertiary strength, no
// French accents, case level or case ordering, variable characters not ignored), done as ICU's collator does it, level by level over the texts' collation elements:
// the first primary weight that differs decides, else the first secondary one, else the first
// tertiary one, a text that ends first being the smaller. ICU's own comparison cannot be used
// on long texts: when the primaries agree it keeps every element of both texts and then runs
// its secondary and tertiary passes over them without reading the texts, so nothing can stop it.
// Here each level reads the texts again, a piece at a time, polling between pieces.
class SimpleCollation
{
public:
    // Characters read between polls: the element iterator is slower than the other chunked
    // work, a few milliseconds for a whole chunk on a fast machine.
    static constexpr qsizetype kPiece = TextWork::kChunk / 4;

    SimpleCollation(const UCollator *collator, const USet *unsafe, bool reordered, TextWork &work)
        : m_collator(collator)
        , m_work(work)
        , m_unsafe(unsafe)
        , m_reordered(reordered)
    {
    }

    // Whether the collator's settings are those this comparison follows.
    static bool applies(const UCollator *collator)
    {
        UErrorCode status = U_ZERO_ERROR;
        auto is = [&](UColAttribute attribute, UColAttributeValue value) {
            return ucol_getAttribute(collator, attribute, &status) == value;
        };
        const bool plain = is(UCOL_STRENGTH, UCOL_TERTIARY) && is(UCOL_FRENCH_COLLATION, UCOL_OFF)
            && is(UCOL_CASE_LEVEL, UCOL_OFF) && is(UCOL_CASE_FIRST, UCOL_OFF)
            && is(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) && is(UCOL_NUMERIC_COLLATION, UCOL_OFF);
        return plain && U_SUCCESS(status);
    }

    // The sign of the comparison in *result; false when the work was interrupted or when the
    // order of the first primaries that differ could not be found (*result then unchanged).
    bool compare(QStringView a, QStringView b, int *result)
    {
        // A common beginning that ends where no collation element can span (both texts' next
        // characters and its last one safe, see isSafe) adds the same weights to both
        // sides at every level, so the rest decides.
        const qsizetype common = qMin(a.size(), b.size());
        qsizetype start = 0;
        for (qsizetype from = 0; from < common; from += TextWork::kChunk) {
            if (from != 0 && m_work.poll())
                return false;
            const qsizetype n = qMin(TextWork::kChunk, common - from);
            const auto d = std::mismatch(a.begin() + from, a.begin() + from + n, b.begin() + from);
            start = d.first - a.begin();
            if (start < from + n)
                break;
        }
        for (qsizetype steps = 1; start > 0 && !(isCut(a, start) && isCut(b, start)); --start, ++steps)
            if ((steps & (TextWork::kChunk - 1)) == 0 && m_work.poll())
                return false;
        a = a.mid(start);
        b = b.mid(start);
        if (a.size() <= TextWork::kChunk && b.size() <= TextWork::kChunk) {
            const UCollationResult c = ucol_strcoll(m_collator, reinterpret_cast<const UChar *>(a.data()), int32_t(a.size()),
                                                    reinterpret_cast<const UChar *>(b.data()), int32_t(b.size()));
            *result = c == UCOL_LESS ? -1 : (c == UCOL_GREATER ? 1 : 0);
            return true;
        }
        for (int level = 1; level <= 3; ++level) {
            Elements left(*this, a);
            Elements right(*this, b);
            for (;;) {
                const quint32 x = left.nextWeight(level);
                const quint32 y = right.nextWeight(level);
                if (m_work.interrupted())
                    return false;
                if (x != y) {
                    if (level == 1 && m_reordered && x != 0 && y != 0)
                        return primaryOrder(left, right, result);
                    *result = x < y ? -1 : 1;
                    return true;
                }
                if (x == 0)
                    break;
            }
        }
        *result = 0;
        return true;
    }

private:
    class Elements;

    // The order of the primaries that differ where the two texts' elements were read last. The
    // iterator gives them as they are before the collation's script reordering, so the
    // characters that gave them are compared on their own: an element that begins what its
    // characters give, cut off from the rest, is what they begin with.
    bool primaryOrder(const Elements &left, const Elements &right, int *result) const
    {
        if (!left.lastBegins() || !right.lastBegins())
            return false;
        const QStringView x = left.lastCharacters();
        const QStringView y = right.lastCharacters();
        const UCollationResult c = ucol_strcoll(m_collator, reinterpret_cast<const UChar *>(x.data()), int32_t(x.size()),
                                                reinterpret_cast<const UChar *>(y.data()), int32_t(y.size()));
        if (c == UCOL_EQUAL)
            return false;
        *result = c == UCOL_LESS ? -1 : 1;
        return true;
    }

    // Whether no collation element spans from the character or to it: it neither begins nor
    // continues a contraction or a context, takes no marks that could move (its canonical
    // combining classes are 0) and is no lone surrogate.
    bool isSafe(UChar32 c) const
    {
        return !U_IS_SURROGATE(c) && u_getIntPropertyValue(c, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) == 0
            && u_getIntPropertyValue(c, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS) == 0 && !uset_contains(m_unsafe, c);
    }
    // Whether the character that ends before i (or the one that begins at i) is safe; a
    // surrogate pair counts as its character.
    bool safeBefore(QStringView text, qsizetype i) const
    {
        if (i == 0)
            return true;
        if (i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate())
            return isSafe(QChar::surrogateToUcs4(text[i - 2], text[i - 1]));
        return isSafe(text[i - 1].unicode());
    }
    bool safeAt(QStringView text, qsizetype i) const
    {
        if (i >= text.size())
            return true;
        if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            return isSafe(QChar::surrogateToUcs4(text[i], text[i + 1]));
        return isSafe(text[i].unicode());
    }
    // Whether a text may be cut before i: no collation element spans the cut.
    bool isCut(QStringView text, qsizetype i) const
    {
        return !(i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            && safeBefore(text, i) && safeAt(text, i);
    }

    // One text's collation elements, read through ICU's element iterator a piece at a time.
    class Elements
    {
    public:
        Elements(SimpleCollation &owner, QStringView text)
            : m_owner(owner)
            , m_text(text)
        {
        }
        ~Elements()
        {
            if (m_elements)
                ucol_closeElements(m_elements);
        }
        Elements(const Elements &) = delete;
        Elements &operator=(const Elements &) = delete;

        // The next weight of the level that is not 0, or 0 at the end or when interrupted.
        quint32 nextWeight(int level)
        {
            for (;;) {
                quint64 ce = 0;
                if (!next(ce)) {
                    m_last = {};
                    return 0;
                }
                const quint32 lower = quint32(ce);
                const quint32 w = level == 1 ? quint32(ce >> 32) : (level == 2 ? lower >> 16 : lower & 0x3f3f);
                if (w != 0)
                    return w;
            }
        }

        // Whether the element read last is the first its characters give, on their own too: the
        // characters read for it (with what a contraction took in, or a segment put in order)
        // were read for it alone, and the one before them neither begins a contraction or a
        // context nor takes marks that could move.
        bool lastBegins() const
        {
            return m_last.end > m_last.begin && m_owner.safeBefore(m_text, m_last.begin);
        }
        // The characters that gave the element read last.
        QStringView lastCharacters() const { return m_text.mid(m_last.begin, m_last.end - m_last.begin); }

    private:
        // Where in the text the characters read for a half begin and end; empty for a half
        // that comes of characters read before.
        struct Span {
            qsizetype begin = 0;
            qsizetype end = 0;
        };

        // The next element as primary << 32 | secondary << 16 | tertiary with its case bits,
        // joined again from the one or two halves the iterator gives; false at the end.
        bool next(quint64 &ce)
        {
            quint32 first = 0;
            if (m_pending) {
                first = m_held;
                m_last = m_heldSpan;
                m_pending = false;
            } else if (!read(first, m_last)) {
                return false;
            }
            quint32 second = 0;
            Span span;
            if (read(second, span)) {
                if ((second & 0xc0) == 0xc0) {
                    second &= ~quint32(0xc0);
                } else {
                    m_held = second;
                    m_heldSpan = span;
                    m_pending = true;
                    second = 0;
                }
            }
            const quint32 primary = (first & 0xffff0000u) | (second >> 16);
            const quint32 secondary = ((first >> 8) & 0xff) << 8 | ((second >> 8) & 0xff);
            const quint32 tertiary = (first & 0xff) << 8 | (second & 0x3f);
            ce = quint64(primary) << 32 | secondary << 16 | tertiary;
            return true;
        }

        // The iterator's next half, moving to the next piece at the end of one; false at the
        // end of the text or when interrupted.
        bool read(quint32 &half, Span &span)
        {
            UErrorCode status = U_ZERO_ERROR;
            for (;;) {
                if (m_elements) {
                    const qsizetype before = m_start + ucol_getOffset(m_elements);
                    const int32_t order = ucol_next(m_elements, &status);
                    if (U_FAILURE(status))
                        return false;
                    if (order != UCOL_NULLORDER) {
                        half = quint32(order);
                        const qsizetype after = m_start + ucol_getOffset(m_elements);
                        span = after > before ? Span{before, after} : Span{};
                        return true;
                    }
                }
                if (m_pos >= m_text.size() || (m_pos != 0 && m_owner.m_work.poll()))
                    return false;
                const qsizetype end = pieceEnd();
                const auto *piece = reinterpret_cast<const UChar *>(m_text.data() + m_pos);
                if (m_elements)
                    ucol_setText(m_elements, piece, int32_t(end - m_pos), &status);
                else
                    m_elements = ucol_openElements(m_owner.m_collator, piece, int32_t(end - m_pos), &status);
                if (U_FAILURE(status))
                    return false;
                m_start = m_pos;
                m_pos = end;
            }
        }

        // Where the piece from m_pos ends: about kPiece on, at a cut.
        qsizetype pieceEnd() const
        {
            const qsizetype want = m_pos + kPiece;
            if (want >= m_text.size())
                return m_text.size();
            for (qsizetype i = want; i > m_pos; --i)
                if (m_owner.isCut(m_text, i))
                    return i;
            for (qsizetype i = want + 1; i < m_text.size(); ++i)
                if (m_owner.isCut(m_text, i))
                    return i;
            return m_text.size();
        }

        SimpleCollation &m_owner;
        QStringView m_text;                   // the text read
        qsizetype m_start = 0;                // where the piece read begins
        qsizetype m_pos = 0;                  // where the next piece begins
        UCollationElements *m_elements = nullptr; // the piece's iterator
        quint32 m_held = 0;                   // a half read ahead, the first of the next element
        Span m_heldSpan;                      // the characters m_held was read for
        bool m_pending = false;               // whether m_held is one
        Span m_last;                          // the characters of the element read last
    };

    const UCollator *m_collator; // the collator compared by
    TextWork &m_work;            // polled between pieces
    const USet *m_unsafe;        // characters of contractions and contexts but their last
    bool m_reordered;            // the collation reorders scripts
};

} // namespace

struct TextWork::Collation {
    QString name;                                                      // the locale's
    std::unique_ptr<UCollator, void (*)(UCollator *)> collator{nullptr, &ucol_close};
    std::shared_ptr<const USet> unsafe;                                // characters that begin or continue a contraction or context, slow to find; frozen, shared by the copies
    bool simple = false;                                               // SimpleCollation::applies
    bool reordered = false;                                            // scripts are reordered

    // The collation of the locale named (BCP 47).
    static std::shared_ptr<Collation> make(const QString &name);
    // A copy with a collator of its own, for comparing in another thread.
    std::shared_ptr<Collation> copy() const;
};

namespace {

// The default locale's name as collations are made for it; empty for the C locale.
QString collationName()
{
    const QLocale locale = QLocale().collation();
    return locale.language() == QLocale::C ? QString() : locale.bcp47Name();
}

} // namespace

std::shared_ptr<TextWork::Collation> TextWork::Collation::make(const QString &name)
{
    auto made = std::make_shared<Collation>();
    made->name = name;
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open(name.toLatin1().replace('-', '_').constData(), &status);
    if (U_SUCCESS(status)) {
        made->collator.reset(collator);
        // QCollator's settings, case sensitive.
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        made->simple = SimpleCollation::applies(collator);
        if (made->simple) {
            status = U_ZERO_ERROR;
            // Every character of a contraction or of a context before a character (the Japanese
            // length mark weighs as the vowel before it) but its last; ICU's unsafe set
            // (ucol_getUnsafeSet) leaves out the contexts, and costs as much again.
            const std::shared_ptr<USet> unsafe(uset_openEmpty(), &uset_close);
            const std::unique_ptr<USet, void (*)(USet *)> contexts(uset_openEmpty(), &uset_close);
            ucol_getContractionsAndExpansions(collator, contexts.get(), nullptr, true, &status);
            UChar item[64];
            for (int32_t i = 0, count = uset_getItemCount(contexts.get()); U_SUCCESS(status) && i < count; ++i) {
                UChar32 start = 0;
                UChar32 end = 0;
                UErrorCode itemStatus = U_ZERO_ERROR;
                const int32_t length = uset_getItem(contexts.get(), i, &start, &end, item, 64, &itemStatus);
                if (U_FAILURE(itemStatus)) {
                    // A string too long to look at: nothing can be cut safely.
                    uset_addRange(unsafe.get(), 0, 0x10ffff);
                    continue;
                }
                for (int32_t j = 0; j < length;) {
                    UChar32 c = 0;
                    U16_NEXT(item, j, length, c);
                    if (j < length)
                        uset_add(unsafe.get(), c);
                }
            }
            // Frozen, it may be read from several threads at once.
            uset_freeze(unsafe.get());
            made->unsafe = unsafe;
            made->simple = U_SUCCESS(status);
            status = U_ZERO_ERROR;
            made->reordered = ucol_getReorderCodes(collator, nullptr, 0, &status) != 0;
        }
    } else if (collator) {
        ucol_close(collator);
    }
    return made;
}

std::shared_ptr<TextWork::Collation> TextWork::Collation::copy() const
{
    auto made = std::make_shared<Collation>();
    made->name = name;
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *clone = ucol_clone(collator.get(), &status);
        if (U_FAILURE(status)) {
            if (clone)
                ucol_close(clone);
            return make(name);
        }
        made->collator.reset(clone);
    }
    made->unsafe = unsafe;
    made->simple = simple;
    made->reordered = reordered;
    return made;
}

std::shared_ptr<const TextWork::Collation> TextWork::prepareCollation()
{
    const QString name = collationName();
    if (name.isEmpty())
        return nullptr;
    return Collation::make(name);
}

void TextWork::shareCollation(const std::shared_ptr<const Collation> &collation)
{
    if (collation && !(m_collation && m_collation->name == collation->name))
        m_collation = collation->copy();
}

bool TextWork::collationReady() const
{
    const QString name = collationName();
    return name.isEmpty() || (m_collation && m_collation->name == name);
}

const TextWork::Collation *TextWork::collation()
{
    const QString name = collationName();
    if (name.isEmpty())
        return nullptr;
    if (!m_collation || m_collation->name != name)
        m_collation = Collation::make(name);
    return m_collation->collator ? m_collation.get() : nullptr;
}

bool TextWork::localeAwareCompare(const QString &a, const QString &b, int *result)
{
    if ((a.size() <= kChunk && b.size() <= kChunk) || a.isEmpty() || b.isEmpty()) {
        *result = sign(QString::localeAwareCompare(a, b));
        return true;
    }
    if (const Collation *collation = this->collation()) {
        UCollator *collator = collation->collator.get();
        if (collation->simple) {
            SimpleCollation simple(collator, collation->unsafe.get(), collation->reordered, *this);
            if (simple.compare(a, b, result))
                return true;
            if (interrupted())
                return false;
        }
        WatchedIterator left(a, this, u'a');
        WatchedIterator right(b, this, u'b');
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
