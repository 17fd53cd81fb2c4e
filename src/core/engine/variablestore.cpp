// Variable store.
#include "engine/variablestore.h"

#include "engine/changejournal.h"
#include "engine/textwork.h"

#include <QMetaMethod>

namespace brenvo {

VariableStore::VariableStore(QObject *parent)
    : QObject(parent)
{
}

QString VariableStore::foldKey(const QString &name)
{
    // Fast exit for names that folding leaves unchanged (ASCII without capitals).
    bool plain = true;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return name;
    QString key;
    key.reserve(name.size());
    const QChar *p = name.constData();
    const int n = int(name.size());
    for (int i = 0; i < n; ++i) {
        char32_t cp = p[i].unicode();
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(p[i], p[i + 1]);
            ++i;
        }
        const char32_t folded = QChar::toCaseFolded(cp);
        if (QChar::requiresSurrogates(folded)) {
            key += QChar(QChar::highSurrogate(folded));
            key += QChar(QChar::lowSurrogate(folded));
        } else {
            key += QChar(char16_t(folded));
        }
    }
    return key;
}

bool VariableStore::foldKey(const QString &name, QString &key, TextWork *work)
{
    if (!work || name.size() <= TextWork::kChunk) {
        key = foldKey(name);
        return true;
    }
    // Folding goes code point by code point: pieces that never split a surrogate pair fold
    // to the pieces of the whole name's key.
    QString folded;
    folded.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype from = 0; from < n;) {
        if (from != 0 && work->poll())
            return false;
        qsizetype to = qMin(n, from + TextWork::kChunk);
        if (to < n && name.at(to - 1).isHighSurrogate() && name.at(to).isLowSurrogate())
            ++to;
        folded += foldKey(name.mid(from, to - from));
        from = to;
    }
    key = std::move(folded);
    return true;
}

void VariableStore::clearVars()
{
    m_rows.clear();
    m_byKey.clear();
    m_textChars = 0;
    ++m_revision;
    ++m_changes;
    emit cleared();
}

int VariableStore::findVarRow(const QString &name, RunError *error, TextWork *work) const
{
    if (work && work->interrupted())
        return kLookupFailed;
    if (count() > kMaxRows) {
        if (error)
            *error = RunError::make(RunError::kOverflow);
        return kLookupFailed;
    }
    if (!work || name.size() <= TextWork::kChunk)
        return m_byKey.value(foldKey(name), -1);
    QString key;
    if (!foldKey(name, key, work))
        return kLookupFailed;
    return m_byKey.value(key, -1);
}

bool VariableStore::setVar(const QString &sName, const QString &sValue, RunError *error, TextWork *work)
{
    const int row = findVarRow(sName, error, work);
    if (row == kLookupFailed)
        return false;
    if (row > 0)
        setValueAt(row, sValue);
    else
        addVar(sName, sValue, work);
    return true;
}

QString VariableStore::getVar(const QString &sName, RunError *error) const
{
    const int row = findVarRow(sName, error);
    return row > 0 ? value(row) : QStringLiteral("0");
}

QString VariableStore::ifVarGetValue(const QString &text, RunError *error, TextWork *work) const
{
    const int row = findVarRow(text, error, work);
    return row > 0 ? value(row) : text;
}

void VariableStore::addVar(const QString &name, const QString &value, TextWork *work)
{
    if (name == QLatin1String("PARAM") || name == QLatin1String("RET-OS"))
        return;
    // Folded first: an interrupted fold leaves the store as it was.
    QString key;
    if ((work && work->interrupted()) || !foldKey(name, key, work))
        return;
    if (m_journal)
        m_journal->variableAdding(count());
    m_rows.push_back(Row{name, value});
    countText(m_rows.back());
    const int row = count();
    // The first row of a key wins, as the walk from the top would find it.
    if (!m_byKey.contains(key))
        m_byKey.insert(key, row);
    ++m_revision;
    ++m_changes;
    emit rowAdded(row);
}

void VariableStore::setValueAt(int row, const QString &value)
{
    if (m_journal)
        journalValue(row);
    Row &r = m_rows[size_t(row - 1)];
    r.value = value;
    countText(r);
    r.numberKnown = false;
    r.numberChecked = false;
    r.textPending = false;
    changed(row);
}

void VariableStore::appendAt(int row, const QString &text)
{
    if (m_journal)
        journalValue(row);
    Row &r = m_rows[size_t(row - 1)];
    if (r.textPending)
        writeInteger(r);
    r.value.append(text);
    countText(r);
    r.numberKnown = false;
    r.numberChecked = false;
    r.textPending = false;
    changed(row);
}

void VariableStore::journalText(int row)
{
    m_journal->variableChanging(row, savedValue(row));
}

VariableStore::SavedValue VariableStore::savedValue(int row) const
{
    const Row &r = m_rows[size_t(row - 1)];
    return SavedValue{r.value, r.number, r.numberKnown, r.numberChecked, r.textPending};
}

void VariableStore::restoreValue(int row, const SavedValue &saved)
{
    Row &r = m_rows[size_t(row - 1)];
    r.value = saved.text;
    countText(r);
    r.number = saved.number;
    r.numberKnown = saved.numberKnown;
    r.numberChecked = saved.numberChecked;
    r.textPending = saved.textPending;
    changed(row);
}

void VariableStore::truncate(int rows)
{
    if (rows < 0 || rows >= count())
        return;
    for (size_t i = size_t(rows); i < m_rows.size(); ++i)
        m_textChars -= m_rows[i].counted;
    m_rows.resize(size_t(rows));
    // Keys of the removed rows go; a key still held by a kept row keeps it (rows only ever
    // pointed at the first row of their key).
    for (auto it = m_byKey.begin(); it != m_byKey.end();) {
        if (it.value() > rows)
            it = m_byKey.erase(it);
        else
            ++it;
    }
    ++m_revision;
    ++m_changes;
}

void VariableStore::dropText(Row &r)
{
    r.value = QString();
    m_textChars -= r.counted;
    r.counted = 0;
}

void VariableStore::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&VariableStore::valueChanged))
        ++m_valueChangedListeners;
}

void VariableStore::disconnectNotify(const QMetaMethod &signal)
{
    // Qt may hold its connection lock here, so the connections cannot be counted again. Every
    // call removed at least one connection; a call for several at once (an invalid method:
    // a receiver or everything disconnected) is not counted, so the count never falls below
    // the true number: at worst the signal is still emitted to nobody.
    if (signal == QMetaMethod::fromSignal(&VariableStore::valueChanged) && m_valueChangedListeners > 0)
        --m_valueChangedListeners;
}

void VariableStore::writeInteger(const Row &r)
{
    r.value = integerText(r.number);
    r.textPending = false;
}

namespace {

// The number when the text is exactly how an exact integer is written: an optional minus sign
// and up to 15 digits without leading zeros, not "-0".
bool parseIntegerText(const QString &text, double &number)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (negative)
        ++i;
    const qsizetype digits = n - i;
    if (digits < 1 || digits > 15 || (p[i] == u'0' && (digits > 1 || negative)))
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    number = double(negative ? -v : v);
    return true;
}

} // namespace

void VariableStore::examineText(const Row &r)
{
    r.numberKnown = parseIntegerText(r.value, r.number);
    r.numberChecked = true;
}

} // namespace brenvo
