// Selection set.
#include "editor/selectionset.h"

#include "project/document.h"

#include <algorithm>

namespace brenvo {

// Keeps a set of selected elements in step with the document's single selected block. Each change
// goes to both m_order, which remembers the sequence, and m_members, which answers lookups, before
// changed() is emitted. Control runs both ways: document signals shrink or replace the set, while
// select() and toggle() alter the set first and then move iSelected, with m_updating keeping
// followDocument() out meanwhile.
SelectionSet::SelectionSet(Document &doc, QObject *parent)
    : QObject(parent)
    , m_doc(doc)
{
    connect(&doc, &Document::selectionChanged, this, &SelectionSet::followDocument);
    connect(&doc.theBlockCollection, &Block_Collection::blockAboutToBeRemoved, this,
            [this](cBlock *block) { remove(block->elementIndex()); });
    connect(&doc.theBlockCollection, &Block_Collection::cleared, this, &SelectionSet::clearAll);
    followDocument();
}

// Walks the chart's blocks rather than m_order, which gives chart order.
std::vector<cBlock *> SelectionSet::blocks() const
{
    std::vector<cBlock *> out;
    if (m_order.empty())
        return out;
    out.reserve(m_order.size());
    for (cBlock *b : m_doc.theBlockCollection.blocks())
        if (m_members.contains(b->elementIndex()))
            out.push_back(b);
    return out;
}

QStringList SelectionSet::tags() const
{
    QStringList out;
    for (const cBlock *b : blocks())
        out << b->TagID();
    return out;
}

// With 3, 5 and 8 in the set, moving iSelected to 5 changes nothing, while moving it to 9 leaves
// only 9.
void SelectionSet::followDocument()
{
    if (m_updating)
        return;
    const int selected = m_doc.iSelected();
    if (selected == -1 || !m_doc.theBlockCollection.blockAtElement(selected)) {
        clearAll();
    } else if (!contains(selected)) {
        // A run moves the one selected block at every step: the set keeps its storage then.
        if (m_order.size() == 1)
            m_members.remove(m_order.front());
        else
            m_members.clear();
        m_order.assign(1, selected);
        m_members.insert(selected);
        emit changed();
    }
}

void SelectionSet::remove(int element)
{
    if (!m_members.remove(element))
        return;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), element), m_order.end());
    emit changed();
}

void SelectionSet::clearAll()
{
    if (m_order.empty())
        return;
    m_order.clear();
    m_members.clear();
    emit changed();
}

// Drops duplicates and elements without a block: 4, 4, 0, 7 gives 4, 7, and a current of -1 then
// picks 7. The argument must not be elements() itself, as m_order is emptied before it is read.
void SelectionSet::select(const std::vector<int> &elements, int current)
{
    m_order.clear();
    m_members.clear();
    for (int e : elements) {
        if (e > 0 && !m_members.contains(e) && m_doc.theBlockCollection.blockAtElement(e)) {
            m_order.push_back(e);
            m_members.insert(e);
        }
    }
    if (current == -1 || !m_members.contains(current))
        current = m_order.empty() ? -1 : m_order.back();
    // A selectionChanged arriving while iSelected still names the old block could otherwise reduce
    // the new set to that block.
    m_updating = true;
    if (current != m_doc.iSelected()) {
        if (current != -1)
            m_doc.setPrevSelected(m_doc.iSelected());
        m_doc.setSelected(current);
    }
    m_updating = false;
    emit changed();
}

void SelectionSet::toggle(int element)
{
    if (!m_doc.theBlockCollection.blockAtElement(element))
        return;
    m_updating = true;
    if (!contains(element)) {
        m_order.push_back(element);
        m_members.insert(element);
        if (element != m_doc.iSelected()) {
            m_doc.setPrevSelected(m_doc.iSelected());
            m_doc.setSelected(element);
        }
    } else {
        m_members.remove(element);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), element), m_order.end());
        // Taking 9 out of 2, 6, 9 while it is selected selects 6; taking out 2 leaves iSelected
        // alone.
        if (element == m_doc.iSelected())
            m_doc.setSelected(m_order.empty() ? -1 : m_order.back());
    }
    m_updating = false;
    emit changed();
}

// If no block is selected, select() falls back to the last one in chart order.
void SelectionSet::selectAll()
{
    std::vector<int> all;
    all.reserve(m_doc.theBlockCollection.blocks().size());
    for (const cBlock *b : m_doc.theBlockCollection.blocks())
        if (b->elementIndex() > 0)
            all.push_back(b->elementIndex());
    // The selected block stays the one the single-block commands act on.
    select(all, m_doc.iSelected());
}

} // namespace brenvo
