// What the interpreter remembers about the loaded chart between steps: per block its action
// kind, the block each outgoing route leads to, and the store rows its parameters name. Every
// entry gives exactly what the walks over the lines and the variables would give; the cache is
// emptied whenever the chart changes (the collections' revision counters). What it learnt about
// a chart the document's chart cache keeps aside unchanged is kept with it, so that the calls
// and returns of a run between charts do not learn it again at every load.
#pragma once

#include "engine/builtins.h"
#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/line_collection.h"

#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace brenvo {

class ChartCache;
class cBlock;
class cLine;
class Document;

class FlowCache
{
public:
    explicit FlowCache(const Document &doc);

    // The routes a step follows: any outgoing line, or the one captioned "Ναι" / "Όχι".
    enum Route { Any = 0, Yes = 1, No = 2 };
    static QString routeCaption(int route);
    // Whether a DEFINITION block addresses a window object: its name or value holds a full stop
    // and does not begin with a quotation mark.
    static bool isObjectCommand(const cBlock &b);

    // A store row named by a block parameter, valid while the store's revision is unchanged,
    // and the number readings of the parameter's own text (its value when no variable has its
    // name), each made once.
    struct ParamRow {
        quint64 storeRevision = ~quint64(0); // revision the row was found in; never a real one
        int row = -1;                         // the row, or -1 when no variable has the name
        bool lenientKnown = false;            // lenient holds the lenient reading of the text
        double lenient = 0;                   // lenient reading of the text
        QChar strictSeparator;                // decimal separator of the strict reading; null = none made
        int strictError = 0;                  // its error number (0: strict holds the number)
        double strict = 0;                    // strict reading of the text
        bool strictWhole = false;             // strict is a whole number below kExactIntegerLimit
    };

    // A store row found by a name, valid while the store's revision is unchanged.
    struct NameRow {
        quint64 storeRevision = ~quint64(0); // revision the row was found in; never a real one
        int row = -1;                         // the row, or -1 when no variable has the name
    };

    struct Node {
        enum class Next : quint8 {
            Unknown,      // not looked up yet
            Found,        // a line leads on; next is its target (nullptr: the tag names no block)
            NotConnected  // no matching outgoing line
        };
        cBlock *block = nullptr;       // the block this entry describes
        ActionKind kind = ActionKind::Unknown; // kind of its action code
        bool objectCommand = false;    // a DEFINITION addressing a window object
        Next state[3] = {Next::Unknown, Next::Unknown, Next::Unknown}; // per route
        Node *next[3] = {nullptr, nullptr, nullptr};                   // per route
        ParamRow params[3];            // rows named by zParam1 .. zParam3
        bool builtinKnown = false;     // builtin holds what a FUNCTION block's name asks for
        Builtins::Name builtin = Builtins::Name::None;
        std::shared_ptr<const std::vector<QString>> locals; // a START block's local names, once read
        std::vector<NameRow> localRows; // their rows
        QString chartFile;             // a FUNCTION block's chart file name, once made
    };

    // Empties the cache when the chart changed since it was filled; true when it did so (every
    // Node pointer handed out before is then invalid). Called on every step: the check is inline.
    bool validate()
    {
        if (isValid())
            return false;
        chartReplaced();
        return true;
    }
    // Whether the cache describes the chart as it is (validate() would keep it).
    bool isValid() const
    {
        return m_blockRevision == m_blocks.revision() && m_lineRevision == m_lines.revision();
    }
    // Empties the cache unconditionally (blocks may have been edited in place).
    void invalidate();
    // Counts the emptyings: a Node pointer is valid while this number is unchanged.
    quint64 generation() const { return m_generation; }

    // The entry of a block of the loaded chart (made on first use).
    Node *node(cBlock *block);
    // The entry reached from n along a route; connected is false when no line matches.
    Node *next(Node *n, int route, bool &connected)
    {
        if (n->state[route] == Node::Next::Found) {
            connected = true;
            return n->next[route];
        }
        return lookUpNext(n, route, connected);
    }
    // getNextBlock's walk for any caption: the target of the first outgoing line (in line order)
    // whose caption matches ignoring case (any line for the empty caption).
    cBlock *nextBlock(const cBlock *block, const QString &caption, bool &connected);
    // The first block (in the collection's order) whose action code is exactly "START"; none
    // when there is no such block.
    cBlock *startBlock();

    // The most charts whose entries are kept aside.
    static constexpr size_t kMaxKept = 64;

private:
    // What the cache learnt about one chart.
    struct Learnt {
        std::unordered_map<const cBlock *, Node> nodes;        // entries (stable addresses)
        QHash<QString, std::vector<const cLine *>> outgoing;   // source tag -> lines, in order
        bool outgoingBuilt = false;                            // outgoing is filled
        cBlock *start = nullptr;                               // startBlock, once found
    };

    // validate() found the chart changed: the entries of the chart shown before go aside when
    // the chart cache keeps that chart unchanged, and those of the chart now shown come back.
    void chartReplaced();
    // Starts a new generation for the contents now in the collections.
    void markFilled();
    const std::vector<const cLine *> *outgoing(const QString &tag);
    // next() for a route not followed yet (or not connected).
    Node *lookUpNext(Node *n, int route, bool &connected);

    const Block_Collection &m_blocks;            // the chart's blocks
    const Line_Collection &m_lines;              // the chart's lines
    quint64 m_blockRevision = ~quint64(0);       // block collection revision of the contents (never a real
                                                 // one before the first filling)
    quint64 m_lineRevision = 0;                  // line collection revision of the contents
    bool m_filled = false;                       // whether the revisions above mean anything
    quint64 m_generation = 0;                    // number of emptyings
    const ChartCache &m_charts;                  // the document's kept charts
    Learnt m_now;                                // about the chart shown
    quint64 m_serial = 0;                        // its ChartCache::liveSerial (0: not kept)
    std::unordered_map<quint64, Learnt> m_kept;  // about charts kept aside, by their serial
};

} // namespace brenvo
