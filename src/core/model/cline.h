// One connector line: its source and target block tags, its caption, and the routed geometry of
// its canvas items.
#pragma once

#include "model/lineroute.h"

#include <QString>

namespace brenvo {

class Line_Collection;

class cLine
{
public:
    // Index of the line's element set (theObjectLine); 0 when the line has none.
    int elementIndex() const { return m_element; }
    bool hasElement() const { return m_element > 0; }

    QString sCaption() const { return m_caption; }
    // Sets the caption; with an element set, also the label text and whether it is shown.
    void setSCaption(const QString &caption);
    QString sTo() const { return m_to; }
    void setSTo(const QString &tag);
    QString sFrom() const { return m_from; }
    void setSFrom(const QString &tag);

    // Routes the line between its blocks and redraws the arrow head when the end points moved.
    // Does nothing with Load GUI off. Returns false, changing nothing, when a tag names no block.
    bool updateLine(QString *error = nullptr);

    // The routed geometry of the line's items.
    const LineGeometry &geometry() const { return m_geometry; }

private:
    friend class Line_Collection;
    explicit cLine(Line_Collection *owner) : m_owner(owner) {}
    void centreLabel(bool force);

    Line_Collection *m_owner;   // the collection that made the line
    int m_element = 0;          // element set index, 0 = none
    QString m_caption;          // "Ναι"/"Όχι" on decision branches, or free text
    QString m_to;               // target block tag
    QString m_from;             // source block tag
    LineGeometry m_geometry;    // where the items are drawn
};

} // namespace brenvo
