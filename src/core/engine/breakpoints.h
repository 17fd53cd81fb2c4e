// The breakpoints of the charts the editor has shown: per chart file a set of block tags. They
// belong to the files while the program runs (a called chart keeps its own) and are never
// written into a chart file. Blocks are named by tag, so edits of other blocks leave them be.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace brenvo {

class Breakpoints
{
public:
    // The key a chart file's breakpoints are kept under: its canonical path (the absolute one
    // while it does not exist), the empty text for an untitled chart.
    static QString fileKey(const QString &path);

    // Sets or removes the breakpoint of a block; returns whether it is set now.
    bool toggle(const QString &path, const QString &tag);
    bool contains(const QString &path, const QString &tag) const;
    // The tags holding a breakpoint in the chart file.
    QSet<QString> tags(const QString &path) const;
    // The same for a key fileKey() made.
    const QSet<QString> *tagsOfKey(const QString &key) const;
    bool isEmpty() const { return m_byFile.isEmpty(); }
    // Changes with every toggle, so that users can tell cheaply whether to look again.
    quint64 revision() const { return m_revision; }

private:
    QHash<QString, QSet<QString>> m_byFile; // file key -> tags (never an empty set)
    quint64 m_revision = 0;                 // counts the toggles
};

} // namespace brenvo
