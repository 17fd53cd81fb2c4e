// Line collection.
#include "model/line_collection.h"

#include "model/block_collection.h"
#include "model/chart.h"

#include <algorithm>

namespace brenvo {

// Owns the lines in m_order and keeps m_byTag as a second view of the same pointers, so a question
// about one block needs no full scan. Adding, restoring and removing a line raise m_revision,
// which lets others detect a change by comparing a number. Deletions go through removeAt, which
// announces the line, unindexes it and then frees it. With Load GUI on, m_lineCount hands out
// element numbers; apart from a swap, it falls only in withdrawLine and clear.
Line_Collection::Line_Collection(Chart &chart)
    : m_chart(chart)
{
}

Line_Collection::~Line_Collection()
{
    for (cLine *l : m_order)
        delete l;
}

void Line_Collection::notifyChanged(cLine *line, bool structural)
{
    if (structural)
        ++m_revision;
    emit lineChanged(line);
}

void Line_Collection::indexTag(cLine *line, const QString &tag)
{
    if (!tag.isEmpty())
        m_byTag[tag].push_back(line);
}

void Line_Collection::unindexTag(cLine *line, const QString &tag)
{
    auto it = m_byTag.find(tag);
    if (it == m_byTag.end())
        return;
    auto &v = it.value();
    auto pos = std::find(v.begin(), v.end(), line);
    if (pos != v.end())
        v.erase(pos);
    // An empty list must go with its last line, because touches() asks just whether the key
    // exists.
    if (v.empty())
        m_byTag.erase(it);
}

void Line_Collection::tagChanged(cLine *line, const QString &oldTag, const QString &newTag)
{
    unindexTag(line, oldTag);
    indexTag(line, newTag);
    ++m_revision;
}

cLine *Line_Collection::AddLine(const QString &sFrom, const QString &sTo, const QString &sCaption, QString *error)
{
    if (sFrom.isEmpty() || sTo.isEmpty()) {
        emit linkError(QStringLiteral("Cannot make a link!!!!"));
        return nullptr;
    }
    auto *line = new cLine(this);
    line->setSFrom(sFrom);
    line->setSTo(sTo);
    m_order.push_back(line);
    ++m_revision;
    bool routed = true;
    if (m_chart.bLoadGUI()) {
        line->m_element = ++m_lineCount;
        line->setSCaption(sCaption);
        routed = line->updateLine(error);
    } else {
        line->setSCaption(sCaption);
    }
    // Sent even when routing failed, since the line stays in m_order.
    emit lineAdded(line);
    return routed ? line : nullptr;
}

int Line_Collection::AddCaptionToLine(const QString &sFrom, const QString &sTo, const QString &sCaption)
{
    int changed = 0;
    for (cLine *line : m_order) {
        if ((line->m_from == sFrom && line->m_to == sTo) || (line->m_from == sTo && line->m_to == sFrom)) {
            // Compared before the caption is overwritten. With lines A to B and B to A, one of
            // them already carrying this caption, the result is 1 though both are centred and
            // announced.
            if (line->m_caption != sCaption)
                ++changed;
            line->setSCaption(sCaption);
            line->centreLabel(true);
            emit lineChanged(line);
        }
    }
    return changed;
}

cLine *Line_Collection::item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_order[size_t(position - 1)];
}

// Expects a valid 0-based position. Listeners hear of the line while it is still in place and
// readable; the pointer is dead on return.
void Line_Collection::removeAt(int pos)
{
    cLine *line = m_order[size_t(pos)];
    emit lineAboutToBeRemoved(line);
    unindexTag(line, line->m_from);
    // unindexTag takes out one entry per call, so a line with the same tag at both ends needs both
    // calls.
    unindexTag(line, line->m_to);
    m_order.erase(m_order.begin() + pos);
    ++m_revision;
    delete line;
}

void Line_Collection::Remove(int position)
{
    if (position >= 1 && position <= Count())
        removeAt(position - 1);
}

void Line_Collection::deleteLine(int xFrom, int xTo)
{
    if (xFrom == -1 || xTo == -1) {
        emit linkError(QStringLiteral("Δεν είναι εφικτός ο προσδιορισμός της γραμμής που θέλετε να διαγραφεί."));
        return;
    }
    deleteLinesBetween(m_chart.theBlockCollection.elementTag(xFrom), m_chart.theBlockCollection.elementTag(xTo));
}

int Line_Collection::deleteLinesBetween(const QString &a, const QString &b)
{
    int removed = 0;
    // Going backwards, an erase shifts just the lines already visited, so none is skipped.
    for (int i = Count() - 1; i >= 0; --i) {
        cLine *line = m_order[size_t(i)];
        if ((line->m_to == a && line->m_from == b) || (line->m_to == b && line->m_from == a)) {
            removeAt(i);
            ++removed;
        }
    }
    return removed;
}

bool Line_Collection::joins(const QString &a, const QString &b) const
{
    // A line joining a and b touches a, so the list under a is enough.
    const auto it = m_byTag.constFind(a);
    if (it == m_byTag.constEnd())
        return false;
    for (const cLine *line : it.value())
        if ((line->m_from == a && line->m_to == b) || (line->m_from == b && line->m_to == a))
            return true;
    return false;
}

int Line_Collection::positionOf(const cLine *line) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_order[size_t(i)] == line)
            return i;
    return -1;
}

cLine *Line_Collection::restoreLine(int position, int element, const QString &sFrom, const QString &sTo,
                                    const QString &sCaption)
{
    if (position < 0 || position > Count())
        return nullptr;
    const bool gui = m_chart.bLoadGUI();
    // With m_lineCount at 5, elements 1 to 6 pass and 7 is refused, before any line is made. With
    // Load GUI off the element is ignored.
    if (gui && (element < 1 || element > m_lineCount + 1))
        return nullptr;
    auto *line = new cLine(this);
    line->setSFrom(sFrom);
    line->setSTo(sTo);
    m_order.insert(m_order.begin() + position, line);
    ++m_revision;
    bool routed = true;
    if (gui) {
        line->m_element = element;
        m_lineCount = std::max(m_lineCount, element);
        line->setSCaption(sCaption);
        routed = line->updateLine();
    } else {
        line->setSCaption(sCaption);
    }
    emit lineAdded(line);
    return routed ? line : nullptr;
}

void Line_Collection::withdrawLine(int position)
{
    if (position < 0 || position >= Count())
        return;
    // Read first, because removeAt deletes the line. With m_lineCount at 5, withdrawing element 5
    // leaves 4, while withdrawing element 3 leaves 5.
    const int element = m_order[size_t(position)]->m_element;
    removeAt(position);
    if (element > 0 && element == m_lineCount)
        --m_lineCount;
}

bool Line_Collection::updateAllLines(QString *error)
{
    for (cLine *line : m_order)
        if (!line->updateLine(error))
            return false;
    return true;
}

void Line_Collection::updateConntectedLines(const QString &sTag)
{
    const auto it = m_byTag.constFind(sTag);
    if (it == m_byTag.constEnd())
        return;
    const std::vector<cLine *> touching = it.value(); // routing never re-tags, but stay safe
    for (cLine *line : touching)
        line->updateLine();
}

// After a swap these are the lines the collection held before.
Line_Collection::Contents::~Contents()
{
    for (cLine *l : order)
        delete l;
}

// No signals are sent for the lines. The revision is raised, not swapped, so it does not go back
// to an earlier value.
void Line_Collection::swapContents(Contents &c)
{
    m_order.swap(c.order);
    m_byTag.swap(c.byTag);
    std::swap(m_lineCount, c.lineCount);
    ++m_revision;
}

void Line_Collection::clear()
{
    for (int i = Count() - 1; i >= 0; --i)
        removeAt(i);
    // The next line routed with Load GUI on gets element 1 again.
    m_lineCount = 0;
    ++m_revision;
    emit cleared();
}

} // namespace brenvo
