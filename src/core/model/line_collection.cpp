// Line collection.
#include "model/line_collection.h"

#include "model/block_collection.h"
#include "project/document.h"

#include <algorithm>

namespace brenvo {

Line_Collection::Line_Collection(Document &doc)
    : m_doc(doc)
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
    if (m_doc.bLoadGUI()) {
        line->m_element = ++m_lineCount;
        line->setSCaption(sCaption);
        routed = line->updateLine(error);
    } else {
        line->setSCaption(sCaption);
    }
    emit lineAdded(line);
    return routed ? line : nullptr;
}

int Line_Collection::AddCaptionToLine(const QString &sFrom, const QString &sTo, const QString &sCaption)
{
    int changed = 0;
    for (cLine *line : m_order) {
        if ((line->m_from == sFrom && line->m_to == sTo) || (line->m_from == sTo && line->m_to == sFrom)) {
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

void Line_Collection::removeAt(int pos)
{
    cLine *line = m_order[size_t(pos)];
    emit lineAboutToBeRemoved(line);
    unindexTag(line, line->m_from);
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
    const QString first = m_doc.theBlockCollection.elementTag(xFrom);
    const QString second = m_doc.theBlockCollection.elementTag(xTo);
    for (int i = Count() - 1; i >= 0; --i) {
        cLine *line = m_order[size_t(i)];
        if ((line->m_to == first && line->m_from == second) || (line->m_to == second && line->m_from == first))
            removeAt(i);
    }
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

void Line_Collection::clear()
{
    for (int i = Count() - 1; i >= 0; --i)
        removeAt(i);
    m_lineCount = 0;
    ++m_revision;
    emit cleared();
}

} // namespace brenvo
