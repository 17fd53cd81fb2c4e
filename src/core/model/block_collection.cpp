// Block collection.
#include "model/block_collection.h"

#include "model/cline.h"
#include "model/line_collection.h"
#include "model/chart.h"

namespace brenvo {

namespace {
// Keeps a chart's blocks in four structures that must change together: the ordered list that owns
// them, a hash by folded key, a hash by exact tag, and the element slots. Blocks enter through
// AddShape or restoreShape and leave one by one through removeAt, where Remove, removeShape,
// withdrawShape and clear all end; swapContents exchanges everything at once. With Load GUI off,
// new blocks get no slot and are reached by key or position. m_revision grows with each structural
// change.
constexpr int kMaxElementIndex = 32767; // element indices are 16-bit
constexpr qint32 kWhite = 16777215;
} // namespace

Block_Collection::Block_Collection(Chart &chart)
    : m_chart(chart)
{
}

// Deletes the blocks directly, without the removal signals that clear sends.
Block_Collection::~Block_Collection()
{
    for (cBlock *b : m_order)
        delete b;
}

const TextMeasurer *Block_Collection::measurer() const
{
    return m_chart.measurer();
}

cBlock *Block_Collection::AddShape(int ShapeType, const QString &sKey, float iLeft, float iTop, QString *error)
{
    // The duplicate key is checked before anything is created, so a refused block leaves no
    // stray element on the canvas.
    if (m_byKey.contains(keyOf(sKey))) {
        if (error)
            *error = QStringLiteral("Το κλειδί \"%1\" υπάρχει ήδη στο διάγραμμα.").arg(sKey);
        return nullptr;
    }
    const bool gui = m_chart.bLoadGUI();
    if (gui && iShapeCount() >= kMaxElementIndex) {
        if (error)
            *error = QStringLiteral("Υπερχείλιση: το διάγραμμα δεν χωράει άλλα αντικείμενα.");
        return nullptr;
    }

    auto *block = new cBlock(this);
    if (gui) {
        // The slot is pushed first, so iShapeCount() already counts it and equals this block's
        // 1-based index.
        m_elements.push_back(ElementSlot{sKey, block});
        block->m_element = iShapeCount();
        block->m_left = iLeft;
        block->m_top = iTop;
        block->m_width = kTemplateWidth;
        block->m_height = kTemplateHeight;
        block->m_shape = ShapeType;
        block->m_bgColor = kWhite;
        block->m_textColor = 0;
        block->m_borderColor = 0;
        block->m_visible = true;
    }
    block->m_tag = sKey;
    m_order.push_back(block);
    m_byKey.insert(keyOf(sKey), block);
    m_byTag.insert(sKey, block);
    ++m_revision;
    emit blockAdded(block);
    return block;
}

cBlock *Block_Collection::item(const QString &key) const
{
    return m_byKey.value(keyOf(key), nullptr);
}

cBlock *Block_Collection::item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_order[size_t(position - 1)];
}

// pos is 0-based and must be in range, which the callers ensure. The signal goes out while the
// block is still in the order, and the delete comes last because the steps between read its tag
// and element.
void Block_Collection::removeAt(int pos)
{
    cBlock *block = m_order[size_t(pos)];
    emit blockAboutToBeRemoved(block);
    m_order.erase(m_order.begin() + pos);
    m_byKey.remove(keyOf(block->m_tag));
    if (m_byTag.value(block->m_tag) == block)
        m_byTag.remove(block->m_tag);
    // clear empties the slots beforehand, so the size test keeps the block's old index from
    // reaching past the end.
    if (block->m_element > 0 && size_t(block->m_element) <= m_elements.size()
        && m_elements[size_t(block->m_element - 1)].block == block)
        m_elements[size_t(block->m_element - 1)].block = nullptr;
    ++m_revision;
    delete block;
}

void Block_Collection::Remove(const QString &key)
{
    cBlock *block = item(key);
    if (!block)
        return;
    // Searching from the end makes emptying the collection last-first linear.
    for (int i = Count() - 1; i >= 0; --i) {
        if (m_order[size_t(i)] == block) {
            removeAt(i);
            return;
        }
    }
}

void Block_Collection::Remove(int position)
{
    if (position >= 1 && position <= Count())
        removeAt(position - 1);
}

bool Block_Collection::isLinked(const QString &sTag) const
{
    return m_chart.theLineCollection.touches(sTag);
}

bool Block_Collection::removeShape(int Index)
{
    if (Index == -1 || Index < 1 || Index > iShapeCount())
        return false;
    const QString tag = m_elements[size_t(Index - 1)].tag;
    if (isLinked(tag)) {
        emit linkError(QStringLiteral("Δεν είναι εφικτή η διαγραφή διασυνδεδεμένου αντικειμένου."));
        return false;
    }
    // The slot is marked and kept, since erasing it would shift the index of every later element.
    ElementSlot &slot = m_elements[size_t(Index - 1)];
    cBlock *block = slot.block;
    slot.tag += QStringLiteral("-DELETED");
    if (block) {
        block->m_visible = false;
        Remove(block->m_tag);
    }
    emit elementDeleted(Index);
    return true;
}

// All checks come before the block is created, so a refusal leaves the collection unchanged.
cBlock *Block_Collection::restoreShape(const cBlock::State &state, int position, int element)
{
    if (m_byKey.contains(keyOf(state.tag)) || position < 0 || position > Count())
        return nullptr;
    const bool gui = m_chart.bLoadGUI();
    if (gui) {
        // With 5 elements, 6 asks for a new one, while 1 to 5 is accepted only where the slot
        // shows no block.
        const bool fresh = element == iShapeCount() + 1 && element <= kMaxElementIndex;
        const bool hidden = element >= 1 && element <= iShapeCount() && !m_elements[size_t(element - 1)].block;
        if (!fresh && !hidden)
            return nullptr;
    }
    auto *block = new cBlock(this);
    if (gui) {
        if (element == iShapeCount() + 1)
            m_elements.push_back(ElementSlot{state.tag, block});
        else
            m_elements[size_t(element - 1)] = ElementSlot{state.tag, block};
        block->m_element = element;
    }
    block->m_tag = state.tag;
    block->setState(state);
    m_order.insert(m_order.begin() + position, block);
    m_byKey.insert(keyOf(state.tag), block);
    m_byTag.insert(state.tag, block);
    ++m_revision;
    emit blockAdded(block);
    return block;
}

void Block_Collection::withdrawShape(const QString &sTag)
{
    cBlock *block = m_byTag.value(sTag, nullptr);
    if (!block)
        return;
    // Read now, because Remove destroys the block.
    const int element = block->m_element;
    Remove(sTag);
    // With 5 elements, withdrawing number 5 brings the count back to 4, and the next new element
    // is 5 again. Withdrawing number 3 only marks its slot, as 4 and 5 must keep their indices.
    if (element > 0 && element == iShapeCount())
        m_elements.pop_back();
    else if (element > 0 && element <= iShapeCount())
        m_elements[size_t(element - 1)].tag += QStringLiteral("-DELETED");
}

int Block_Collection::positionOf(const cBlock *block) const
{
    // From the end: the blocks edited most are usually the newest.
    for (int i = Count() - 1; i >= 0; --i)
        if (m_order[size_t(i)] == block)
            return i;
    return -1;
}

// Returns the lowest gap: with id1 and id3 on the canvas it gives id2. The result is empty once
// every number up to 32767 is taken.
QString Block_Collection::getFreeTagID() const
{
    for (int n = 1; n <= kMaxElementIndex; ++n) {
        const QString tag = QStringLiteral("id") + QString::number(n);
        if (getIndexFromTag(tag) == -1)
            return tag;
    }
    return QString();
}

int Block_Collection::getIndexFromTag(const QString &sTag) const
{
    const cBlock *block = m_byTag.value(sTag, nullptr);
    return (block && block->m_element > 0) ? block->m_element : -1;
}

void Block_Collection::checkLinks()
{
    for (const cLine *line : m_chart.theLineCollection.lines()) {
        const QString n = QString::number(line->elementIndex());
        // A line with both ends wrong is reported once, for its FROM.
        if (getIndexFromTag(line->sFrom()) == -1)
            emit linkError(QStringLiteral("Line #") + n + QStringLiteral(" has wrong FROM"));
        else if (getIndexFromTag(line->sTo()) == -1)
            emit linkError(QStringLiteral("Line #") + n + QStringLiteral(" has wrong TO"));
    }
}

bool Block_Collection::objectNameExists(const QString &sName) const
{
    return m_byKey.contains(keyOf(sName));
}

cBlock *Block_Collection::blockAtElement(int index) const
{
    if (index < 1 || index > iShapeCount())
        return nullptr;
    return m_elements[size_t(index - 1)].block;
}

QString Block_Collection::elementTag(int index) const
{
    if (index < 1 || index > iShapeCount())
        return QString();
    return m_elements[size_t(index - 1)].tag;
}

// Destroys whatever blocks are held at that moment: after one swap those are the collection's
// former ones, after a swap back the others.
Block_Collection::Contents::~Contents()
{
    for (cBlock *b : order)
        delete b;
}

// The containers point at the same blocks, so all four must be exchanged together. The revision is
// raised and not exchanged, so caches see a change even when earlier contents return.
void Block_Collection::swapContents(Contents &c)
{
    m_order.swap(c.order);
    m_byKey.swap(c.byKey);
    m_byTag.swap(c.byTag);
    m_elements.swap(c.elements);
    ++m_revision;
}

void Block_Collection::clear()
{
    // The slots go before the blocks, so a listener to the removal signals already finds no
    // elements.
    m_elements.clear();
    // Going last first, each erase takes the final entry and moves no others.
    for (int i = Count() - 1; i >= 0; --i)
        removeAt(i);
    ++m_revision;
    emit cleared();
}

} // namespace brenvo
