// The blocks selected together: the rubber band's, Ctrl+click's and Ctrl+A's selection, and the
// blocks a paste made. It always holds the selected block (iSelected) when there is one, so a
// single selection is a set of one; whatever makes another block the selected one by the old
// rules (a press, a placement, undo, loading, a run) leaves that block alone in the set.
#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <vector>

namespace brenvo {

class Document;
class cBlock;

class SelectionSet : public QObject
{
    Q_OBJECT
public:
    explicit SelectionSet(Document &doc, QObject *parent = nullptr);

    // Whether the block of canvas element `element` is selected.
    bool contains(int element) const { return m_members.contains(element); }
    int count() const { return int(m_order.size()); }
    // The selected elements, in the order they were selected.
    const std::vector<int> &elements() const { return m_order; }
    // The selected blocks and their tags, in the chart's order.
    std::vector<cBlock *> blocks() const;
    QStringList tags() const;

    // Makes `elements` the selection. `current` (one of them, or -1 for the last) becomes the
    // selected block, the block selected before it the previous one, as a press makes them.
    void select(const std::vector<int> &elements, int current = -1);
    // Ctrl+click: adds the block to the selection and makes it the selected block, or takes it
    // out; the selected block is then the one selected last of those left (none when empty).
    void toggle(int element);
    // Every block of the chart.
    void selectAll();

signals:
    void changed();

private:
    // Keeps the set in step with iSelected.
    void followDocument();
    void remove(int element);
    void clearAll();

    Document &m_doc;         // the chart and its selection indices
    std::vector<int> m_order; // selected elements, oldest first
    QSet<int> m_members;      // the same, for lookups
    bool m_updating = false;  // the set itself is moving iSelected
};

} // namespace brenvo
