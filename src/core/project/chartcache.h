// The charts a document has read from files, kept so that a run's calls and returns, which load
// a chart from its file at every step across charts, cost one stat instead of a parse. An entry
// is used only while the file's identity (device, inode, size, modification time to the
// nanosecond) is what it was when the file was read, and only when that modification time lay
// at least 10 ms before the reading (two writes closer together may carry the same time). The
// chart the document shows is the cached one itself: a load of the same file swaps nothing, a
// load of another file swaps the kept chart in and the shown one out, and any edit of the shown
// chart takes it out of the cache. Each document owns its cache: documents of other threads
// share nothing with it.
//
// While a run holds the document (Document::holdForRun) the chart the editor had is the run's
// copy of its file: it serves every load of that file as the editor holds it (saved or not,
// never read), is kept aside whenever the run shows another chart, and is put back in place when
// the run ends. The run never writes to a chart, so lending it costs no copy and no redrawing.
#pragma once

#include "model/chart.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace brenvo {

class Document;
class TextMeasurer;

class ChartCache : public QObject
{
    Q_OBJECT
public:
    explicit ChartCache(Document &doc);
    ~ChartCache() override;

    // What the file system says of a file; equal identities mean an unchanged file (as far as
    // the 10 ms rule above allows).
    struct FileIdentity {
        quint64 device = 0;  // device of the file system
        quint64 inode = 0;   // inode number
        qint64 size = 0;     // size in bytes
        qint64 mtimeNs = 0;  // modification time, nanoseconds since the epoch
        bool operator==(const FileIdentity &o) const
        {
            return device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
        }
        bool operator!=(const FileIdentity &o) const { return !(*this == o); }
    };
    // The identity of a regular file (one stat); false for a missing file, a folder, a device.
    static bool identify(const QByteArray &nativePath, FileIdentity &out);

    // ProjectFile::load_FILE through the cache: the same result, the same document state after
    // it and the same messages (those of a successful reading are repeated at every load).
    bool load(const QString &path);
    // load of PathUtil::chartPath(folder, fileName): the file of that name in the folder, its
    // name compared ignoring case when no file has it exactly. A name served before costs the
    // same one stat.
    bool loadChart(const QString &folder, const QString &fileName);

    // A number naming the shown chart while it is exactly a chart read from its file (never
    // edited since), the same each time that very chart is swapped in again and never given to
    // another; 0 when the shown chart is not such a chart. What is learnt about a chart (the
    // interpreter's lookups) may be kept under this number while it is kept aside.
    // During a run the editor's chart has a number of its own while it is shown.
    quint64 liveSerial() const
    {
        if (m_editor.shown)
            return m_editor.serial;
        return livePristine() ? m_live->serial : 0;
    }

    // A run takes the document: the chart shown now is the editor's (see above).
    void beginRun();
    // The run ends: the editor's chart is shown again, the run's charts kept as any others.
    void endRun();
    // The shown chart is about to be emptied by a reading (ProjectFile): during a run the editor's
    // chart is put aside first, so that nothing of it is lost.
    void aboutToReplace();

    // The shown chart was edited: it no longer matches its file.
    void chartEdited() { m_liveEdited = true; }
    // Forgets every kept chart.
    void clear();

    // Charts kept aside now (the shown one not counted), and how many loads were served from
    // the cache since the document was made (for tests and benchmarks).
    int keptCount() const;
    quint64 hits() const { return m_hits; }

    // The most blocks and lines kept aside in all; the least recently used charts go first.
    static constexpr int kBudgetItems = 200000;
    // The most charts kept aside.
    static constexpr int kMaxKept = 64;

private:
    struct Entry {
        QString path;                            // full path, the key
        QByteArray nativePath;                   // the path in the file system's encoding
        FileIdentity identity;                   // the file as it was read
        bool trusted = false;                    // its time lay 10 ms or more before the reading
        QStringList messages;                    // messages the reading gave, in order
        QString folder;                          // base folder a load of it sets
        QString title;                           // document title the caption was made with
        QString caption;                         // window caption a load of it sets
        bool loadGUI = false;                    // the document's settings the chart was built with
        const TextMeasurer *measurer = nullptr;
        double twipsPerPixel = 0;
        std::unique_ptr<Chart::Contents> kept;   // the chart, while another one is shown
        int items = 0;                           // its blocks and lines
        quint64 lastUse = 0;                     // load counter at its last use
        quint64 serial = 0;                      // liveSerial of the chart read (one per reading)
    };

    // Whether the entry may serve a load of a file with this identity.
    bool usable(const Entry &e, const FileIdentity &id) const;
    // Whether the shown chart is still exactly what the file of m_live gave.
    bool livePristine() const;
    // Takes the shown chart out of the document into its entry (when it may be kept) or lets
    // it go; the document is left with whatever the swap gives it.
    void releaseLive();
    // Makes e the entry of the shown chart.
    void setLive(Entry *e);
    // What a successful load sets last (ProjectFile::setLoadedFile), from the entry's texts.
    void finishLoad(Entry &e);
    // load with the entry of the path (or nullptr), the identity just found and the time taken
    // before it.
    bool loadIdentified(const QString &path, Entry *e, const FileIdentity &id, qint64 before);
    void dropEntry(const QString &path);
    // folder + fileName, made once for the last two names asked for: a run between two charts
    // asks for the same two again and again.
    const QString &joinedPath(const QString &folder, const QString &fileName);
    void evict();
    // Puts contents in place of the shown chart, which then goes to the entry it still matches
    // (or to the editor's place during a run) or is let go.
    void swapIn(std::unique_ptr<Chart::Contents> contents);
    // A load of the editor's chart during a run.
    bool loadEditorChart();

    Document &m_doc;                      // the document whose chart is loaded
    QHash<QString, Entry *> m_entries;    // full path -> entry (owned)
    Entry *m_live = nullptr;              // entry of the chart the document shows, if any
    quint64 m_liveBlockRevision = 0;      // collection revisions when it was put in place
    quint64 m_liveLineRevision = 0;
    bool m_liveEdited = false;            // it was edited since
    bool m_loading = false;               // a load of ours is replacing the chart
    quint64 m_clock = 0;                  // loads served, for least-recent use
    quint64 m_hits = 0;                   // loads served without reading
    quint64 m_serials = 0;                // serial numbers given so far
    // The last names joinedPath made.
    struct JoinedPath {
        QString folder;
        QString fileName;
        QString path; // folder + fileName; null while the slot is unused
    };
    JoinedPath m_joined[2];
    int m_nextJoined = 0;                 // slot the next new name goes to

    // The editor's chart during a run (beginRun .. endRun).
    struct EditorChart {
        bool running = false;                  // a run holds the document
        bool shown = false;                    // the document shows the editor's chart itself
        QString path;                          // its file; empty when untitled (no load names it)
        QString folder;                        // base folder and caption a load of it sets
        QString caption;
        std::unique_ptr<Chart::Contents> kept; // the chart, while the run shows another
        Entry *entry = nullptr;                // the entry it was before the run (still pristine), if any
        quint64 serial = 0;                    // its liveSerial during the run
    };
    EditorChart m_editor;
};

} // namespace brenvo
