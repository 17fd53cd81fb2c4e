// The connector lines of the loaded chart, in insertion order, with the element sets they occupy
// on the canvas and a per-tag index for the lines touching a block.
#pragma once

#include "model/cline.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

namespace brenvo {

class Chart;

class Line_Collection : public QObject
{
    Q_OBJECT
public:
    explicit Line_Collection(Chart &chart);
    ~Line_Collection() override;

    // Captions every line between the two blocks, in either direction, and centres its label.
    // Returns how many lines got a different caption.
    int AddCaptionToLine(const QString &sFrom, const QString &sTo, const QString &sCaption);
    // Appends a line. Refuses (linkError, nullptr) when a tag is empty. With Load GUI on the line
    // gets an element set and is routed; a tag naming no block returns nullptr with *error set,
    // the line staying in the collection unrouted.
    cLine *AddLine(const QString &sFrom, const QString &sTo, const QString &sCaption, QString *error = nullptr);
    // The line at a 1-based position, nullptr outside the collection.
    cLine *item(int position) const;
    int Count() const { return int(m_order.size()); }
    // Removes the entry only.
    void Remove(int position);
    // The lines in order.
    const std::vector<cLine *> &lines() const { return m_order; }
    // Deletes every line between the blocks of elements xFrom and xTo, in either direction.
    void deleteLine(int xFrom, int xTo);
    // Deletes every line between the blocks tagged a and b, in either direction, last first.
    // Returns how many went.
    int deleteLinesBetween(const QString &a, const QString &b);
    // Whether any line starts or ends at sTag (exact comparison).
    bool touches(const QString &sTag) const { return m_byTag.contains(sTag); }
    // Whether a line joins the blocks tagged a and b, in either direction.
    bool joins(const QString &a, const QString &b) const;
    // 0-based position of the line in the order, -1 when it is not in the collection.
    int positionOf(const cLine *line) const;

    // Undo support. Puts a line back at the 0-based `position` with element set `element`:
    // a set a deletion left unused, or iLineCount() + 1 for a new one. The line is routed.
    // Returns nullptr when the position or element is impossible or a tag names no block.
    cLine *restoreLine(int position, int element, const QString &sFrom, const QString &sTo, const QString &sCaption);
    // Takes back a line just made: removes it and, when its element set is the newest one,
    // releases the set, so the element counter is what it was before the line came.
    void withdrawLine(int position);
    // Routes every line in order; stops at and reports the first that cannot be routed.
    bool updateAllLines(QString *error = nullptr);
    // Routes the lines whose source or target is sTag.
    void updateConntectedLines(const QString &sTag);

    // Highest element set index in use (0 after a clear).
    int iLineCount() const { return m_lineCount; }
    // Releases all element sets and removes every line, last first (used before loading).
    void clear();
    // Counts changes that matter for following lines (added, removed, re-tagged, re-captioned).
    quint64 revision() const { return m_revision; }

    // Everything the collection holds (its lines, the tag index, the element set counter), kept
    // aside as one value while another chart is loaded; see Block_Collection::Contents.
    struct Contents {
        Contents() = default;
        Contents(const Contents &) = delete;
        Contents &operator=(const Contents &) = delete;
        ~Contents();
        std::vector<cLine *> order;                  // lines in order (owned)
        QHash<QString, std::vector<cLine *>> byTag;  // tag -> lines touching it
        int lineCount = 0;                           // highest element set index
    };
    // Exchanges the collection's contents with c in constant time (a change, for revision()).
    void swapContents(Contents &c);

    Chart &chart() const { return m_chart; }

signals:
    void linkError(const QString &sERROR);
    void lineAdded(brenvo::cLine *line);
    // The line's caption or routed geometry changed.
    void lineChanged(brenvo::cLine *line);
    // The line is about to leave the collection and be destroyed.
    void lineAboutToBeRemoved(brenvo::cLine *line);
    void cleared();

private:
    friend class cLine;
    void notifyChanged(cLine *line, bool structural);
    void tagChanged(cLine *line, const QString &oldTag, const QString &newTag);
    void removeAt(int zeroBasedPos);
    void indexTag(cLine *line, const QString &tag);
    void unindexTag(cLine *line, const QString &tag);

    Chart &m_chart;                               // the chart both collections belong to
    std::vector<cLine *> m_order;                 // lines in order (owned)
    QHash<QString, std::vector<cLine *>> m_byTag; // tag -> lines touching it (unordered)
    int m_lineCount = 0;                          // highest element set index
    quint64 m_revision = 0;                       // change counter
};

} // namespace brenvo
