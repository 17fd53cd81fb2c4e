// The blocks of the loaded chart: an ordered collection keyed by TagID (keys compared ignoring
// case), the family of canvas element indices the blocks occupy, and the refusals reported
// through linkError.
#pragma once

#include "model/cblock.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

namespace brenvo {

class Chart;
class TextMeasurer;

class Block_Collection : public QObject
{
    Q_OBJECT
public:
    explicit Block_Collection(Chart &chart);
    ~Block_Collection() override;

    // Size a new element has before its creator sets one.
    static constexpr int kTemplateWidth = 70;
    static constexpr int kTemplateHeight = 30;

    // Creates a block under sKey; with Load GUI on it gets a new canvas element at (iLeft, iTop),
    // white with black texts and outline. Selection and the dirty flag are the caller's business.
    // Returns nullptr and sets *error when sKey is already a key (ignoring case) or the element
    // indices are exhausted.
    cBlock *AddShape(int ShapeType, const QString &sKey, float iLeft, float iTop, QString *error = nullptr);

    // The block with this key (ignoring case), or nullptr.
    cBlock *item(const QString &key) const;
    // The block at a 1-based position, or nullptr.
    cBlock *item(int position) const;
    int Count() const { return int(m_order.size()); }
    // Removes the entry only; the element is left as it is.
    void Remove(const QString &key);
    void Remove(int position);
    // The blocks in insertion order.
    const std::vector<cBlock *> &blocks() const { return m_order; }

    // Deletes the block shown by element Index unless a line touches it (then linkError and
    // false). The element stays hidden with its tag marked "-DELETED"; elementDeleted follows.
    bool removeShape(int Index);
    // Whether any line starts or ends at the block tagged sTag (exactly): such a block cannot be
    // deleted.
    bool isLinked(const QString &sTag) const;

    // Undo support. Puts a block back as `state` describes it, at the 0-based `position` of the
    // order and on canvas element `element`: either the hidden element a deletion left behind
    // or, with element iShapeCount() + 1, a new one. Returns nullptr when that is impossible.
    cBlock *restoreShape(const cBlock::State &state, int position, int element);
    // Takes back a block just made: removes it and, when its element is the newest one, releases
    // the element too, so the element counter is what it was before the block came.
    void withdrawShape(const QString &sTag);
    // 0-based position of the block in the order, -1 when it is not in the collection.
    int positionOf(const cBlock *block) const;
    // The first key "id" + n (n = 1, 2, ...) that no element carries.
    QString getFreeTagID() const;
    // Element index of the block whose TagID equals sTag exactly; -1 when none.
    int getIndexFromTag(const QString &sTag) const;
    // Reports every line whose ends are not blocks of the collection.
    void checkLinks();
    // Whether some block's TagID equals sName ignoring case.
    bool objectNameExists(const QString &sName) const;

    // Highest element index in use (0 after a clear).
    int iShapeCount() const { return int(m_elements.size()); }
    // The block shown by element index, nullptr for a deleted, released or unknown element.
    cBlock *blockAtElement(int index) const;
    // The tag of element index (a deleted block's element carries its tag + "-DELETED").
    QString elementTag(int index) const;

    // Releases all elements and removes every block, last first (used before loading).
    void clear();

    // Counts structural changes (blocks added, removed, cleared) so caches can tell they are stale.
    quint64 revision() const { return m_revision; }

    // Everything the collection holds (its blocks, both key indexes and the element slots), kept
    // aside as one value while another chart is loaded. It owns its blocks; they keep this
    // collection as their owner, so contents go back only into the collection that made them.
    struct Contents;
    // Exchanges the collection's contents with c in constant time: no block is made, destroyed
    // or notified, no index is rebuilt. Counts as a structural change (revision).
    void swapContents(Contents &c);

    const TextMeasurer *measurer() const;
    Chart &chart() const { return m_chart; }

signals:
    void linkError(const QString &sERROR);
    void blockAdded(brenvo::cBlock *block);
    void blockChanged(brenvo::cBlock *block);
    // The block is about to leave the collection and be destroyed.
    void blockAboutToBeRemoved(brenvo::cBlock *block);
    // Element index was hidden by a deletion from the editor.
    void elementDeleted(int index);
    // All elements were released and the collection emptied.
    void cleared();

private:
    friend class cBlock;
    void notifyChanged(cBlock *block) { emit blockChanged(block); }
    void removeAt(int zeroBasedPos);
    static QString keyOf(const QString &key) { return key.toCaseFolded(); }

    struct ElementSlot {
        QString tag;           // the element's tag
        cBlock *block;         // block shown, nullptr once deleted
    };

    Chart &m_chart;                           // the chart both collections belong to
    std::vector<cBlock *> m_order;            // blocks in insertion order (owned)
    QHash<QString, cBlock *> m_byKey;         // folded key -> block
    QHash<QString, cBlock *> m_byTag;         // exact TagID -> block
    std::vector<ElementSlot> m_elements;      // element i lives at i - 1
    quint64 m_revision = 0;                   // structural change counter

public:
    struct Contents {
        Contents() = default;
        Contents(const Contents &) = delete;
        Contents &operator=(const Contents &) = delete;
        ~Contents();
        std::vector<cBlock *> order;         // blocks in insertion order (owned)
        QHash<QString, cBlock *> byKey;      // folded key -> block
        QHash<QString, cBlock *> byTag;      // exact TagID -> block
        std::vector<ElementSlot> elements;   // element slots
    };
};

} // namespace brenvo
