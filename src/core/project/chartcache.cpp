// Chart cache of a document.
#include "project/chartcache.h"

#include "project/document.h"
#include "project/pathutil.h"
#include "project/projectfile.h"

#include <QFile>

#include <ctime>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace brenvo {

namespace {

// Two writes of a file closer together than this may leave it the same modification time.
constexpr qint64 kTimestampSlackNs = 10 * 1000 * 1000;

// The wall-clock time the file system stamps files with, in nanoseconds since the epoch.
qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

ChartCache::ChartCache(Document &doc)
    : m_doc(doc)
{
    // Edits that do not go through the document (and bypass chartEdited) still change a block or
    // line, or the revisions livePristine compares.
    connect(&doc.theBlockCollection, &Block_Collection::blockChanged, this, [this] { m_liveEdited = true; });
    connect(&doc.theLineCollection, &Line_Collection::lineChanged, this, [this] { m_liveEdited = true; });
    // Someone else's load empties the chart: the shown chart is gone.
    connect(&doc.theBlockCollection, &Block_Collection::cleared, this, [this] {
        if (m_loading || !m_live)
            return;
        const QString path = m_live->path;
        m_live = nullptr;
        dropEntry(path);
    });
}

ChartCache::~ChartCache()
{
    qDeleteAll(m_entries);
}

bool ChartCache::identify(const QByteArray &nativePath, FileIdentity &out)
{
#ifdef Q_OS_UNIX
    struct stat st{};
    if (::stat(nativePath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.device = quint64(st.st_dev);
    out.inode = quint64(st.st_ino);
    out.size = qint64(st.st_size);
    out.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
#else
    // Without a nanosecond identity no file is trusted: every load reads.
    Q_UNUSED(nativePath);
    Q_UNUSED(out);
    return false;
#endif
}

bool ChartCache::usable(const Entry &e, const FileIdentity &id) const
{
    return e.trusted && e.identity == id && e.loadGUI == m_doc.bLoadGUI() && e.measurer == m_doc.measurer()
        && e.twipsPerPixel == m_doc.twipsPerPixel();
}

bool ChartCache::livePristine() const
{
    return m_live && !m_liveEdited && m_doc.theBlockCollection.revision() == m_liveBlockRevision
        && m_doc.theLineCollection.revision() == m_liveLineRevision;
}

void ChartCache::setLive(Entry *e)
{
    m_live = e;
    e->lastUse = m_clock;
    m_liveBlockRevision = m_doc.theBlockCollection.revision();
    m_liveLineRevision = m_doc.theLineCollection.revision();
    m_liveEdited = false;
}

void ChartCache::dropEntry(const QString &path)
{
    Entry *e = m_entries.take(path);
    if (!e)
        return;
    if (e == m_live)
        m_live = nullptr;
    delete e;
}

void ChartCache::releaseLive()
{
    if (!m_live)
        return;
    Entry *e = m_live;
    if (!livePristine()) {
        dropEntry(e->path);
        return;
    }
    auto kept = std::make_unique<Chart::Contents>();
    m_live = nullptr;
    m_doc.chart().swapContents(*kept);
    e->items = int(kept->blocks.order.size() + kept->lines.order.size());
    e->kept = std::move(kept);
}

void ChartCache::finishLoad(Entry &e)
{
    // As setLoadedFile, without making the texts again at every load.
    if (e.title != m_doc.sTitle() || e.folder.isNull()) {
        e.title = m_doc.sTitle();
        e.caption = PathUtil::getFileNamePart(e.path) + QStringLiteral(" - ") + e.title;
        e.folder = PathUtil::getFolderPart(e.path);
    }
    m_doc.setCurrentFile(e.path);
    m_doc.setWindowCaption(e.caption);
    m_doc.setBaseFolder(e.folder);
    m_doc.setModified(false);
}

void ChartCache::swapIn(std::unique_ptr<Chart::Contents> contents)
{
    Entry *previous = m_live && livePristine() ? m_live : nullptr;
    if (m_live && !previous)
        dropEntry(m_live->path);
    m_live = nullptr;
    const bool editorShown = std::exchange(m_editor.shown, false);
    m_doc.chart().swapContents(*contents);
    // contents now holds the chart shown before: the editor's goes to its place, a run's chart
    // is kept when it still matches its file.
    if (editorShown) {
        m_editor.kept = std::move(contents);
    } else if (previous) {
        previous->items = int(contents->blocks.order.size() + contents->lines.order.size());
        previous->kept = std::move(contents);
    }
}

void ChartCache::beginRun()
{
    if (m_editor.running)
        return;
    // The shown chart is the editor's from now on; its entry (if any) would only describe it.
    if (m_live)
        dropEntry(m_live->path);
    m_editor.running = true;
    m_editor.shown = true;
    m_editor.path = m_doc.sCurrentFile();
    m_editor.folder = m_doc.sBaseFolder();
    m_editor.caption = m_doc.windowCaption();
    m_editor.kept.reset();
    m_editor.serial = ++m_serials;
}

void ChartCache::endRun()
{
    if (!m_editor.running)
        return;
    if (!m_editor.shown)
        swapIn(std::move(m_editor.kept));
    m_editor = EditorChart();
    evict();
}

void ChartCache::aboutToReplace()
{
    if (!m_editor.shown)
        return;
    auto kept = std::make_unique<Chart::Contents>();
    m_editor.shown = false;
    m_doc.chart().swapContents(*kept);
    m_editor.kept = std::move(kept);
}

bool ChartCache::loadEditorChart()
{
    ++m_clock;
    if (m_editor.shown) {
        m_doc.chart().announceReload();
    } else {
        swapIn(std::move(m_editor.kept));
        m_editor.shown = true;
        evict();
    }
    m_doc.setCurrentFile(m_editor.path);
    m_doc.setWindowCaption(m_editor.caption);
    m_doc.setBaseFolder(m_editor.folder);
    return true;
}

bool ChartCache::load(const QString &path)
{
    if (m_editor.running && !path.isEmpty() && path == m_editor.path)
        return loadEditorChart();
    ++m_clock;
    Entry *e = m_entries.value(path, nullptr);
    const qint64 before = nowNs();
    FileIdentity id;
    const QByteArray native = e ? e->nativePath : QFile::encodeName(path);
    if (path.isEmpty() || !identify(native, id)) {
        // Missing, or not a regular file: the reader gives today's answer and messages.
        if (e && e != m_live)
            dropEntry(path);
        return ProjectFile::load_FILE(m_doc, path);
    }
    return loadIdentified(path, e, id, before);
}

const QString &ChartCache::joinedPath(const QString &folder, const QString &fileName)
{
    for (const JoinedPath &j : m_joined)
        if (!j.path.isNull() && j.fileName == fileName && j.folder == folder)
            return j.path;
    JoinedPath &j = m_joined[m_nextJoined];
    m_nextJoined = 1 - m_nextJoined;
    j.folder = folder;
    j.fileName = fileName;
    j.path = folder + fileName;
    return j.path;
}

bool ChartCache::loadChart(const QString &folder, const QString &fileName)
{
    if (!fileName.isEmpty()) {
        // A copy: the slot may be reused by a load the one below sets off.
        const QString exact = joinedPath(folder, fileName);
        if (m_editor.running && !m_editor.path.isEmpty() && exact == m_editor.path)
            return loadEditorChart();
        // A file that exists under the exact name is the one chartPath gives: its stat answers
        // both questions.
        if (Entry *e = m_entries.value(exact, nullptr)) {
            ++m_clock;
            const qint64 before = nowNs();
            FileIdentity id;
            if (identify(e->nativePath, id))
                return loadIdentified(exact, e, id, before);
        }
    }
    return load(PathUtil::chartPath(folder, fileName));
}

bool ChartCache::loadIdentified(const QString &path, Entry *e, const FileIdentity &id, qint64 before)
{
    if (e && usable(*e, id)) {
        if (e == m_live && livePristine()) {
            ++m_hits;
            m_doc.chart().announceReload();
            for (const QString &m : std::as_const(e->messages))
                m_doc.showMessage(m);
            finishLoad(*e);
            setLive(e);
            return true;
        }
        if (e != m_live && e->kept) {
            ++m_hits;
            swapIn(std::move(e->kept));
            for (const QString &m : std::as_const(e->messages))
                m_doc.showMessage(m);
            finishLoad(*e);
            setLive(e);
            evict();
            return true;
        }
    }

    // A reading. The shown chart is kept aside first (the load would destroy it), unless it is
    // an older reading of this very file.
    if (m_live && m_live->path == path)
        dropEntry(path);
    releaseLive();
    dropEntry(path);
    evict();
    QStringList messages;
    const QMetaObject::Connection recorder =
        connect(&m_doc, &Document::messageRaised, this, [&messages](const QString &text) { messages << text; });
    m_loading = true;
    const bool ok = ProjectFile::load_FILE(m_doc, path);
    m_loading = false;
    disconnect(recorder);
    if (!ok)
        return false;
    auto *n = new Entry;
    n->path = path;
    n->nativePath = QFile::encodeName(path);
    n->identity = id;
    n->trusted = id.mtimeNs <= before - kTimestampSlackNs;
    n->messages = messages;
    n->loadGUI = m_doc.bLoadGUI();
    n->measurer = m_doc.measurer();
    n->twipsPerPixel = m_doc.twipsPerPixel();
    n->serial = ++m_serials;
    m_entries.insert(path, n);
    setLive(n);
    return true;
}

void ChartCache::evict()
{
    for (;;) {
        int kept = 0;
        qint64 items = 0;
        Entry *oldest = nullptr;
        for (Entry *e : std::as_const(m_entries)) {
            if (!e->kept)
                continue;
            ++kept;
            items += e->items;
            if (!oldest || e->lastUse < oldest->lastUse)
                oldest = e;
        }
        if (!oldest || (kept <= kMaxKept && items <= kBudgetItems))
            return;
        dropEntry(oldest->path);
    }
}

void ChartCache::clear()
{
    const QList<QString> paths = m_entries.keys();
    for (const QString &path : paths)
        if (!m_live || path != m_live->path)
            dropEntry(path);
    if (m_live)
        dropEntry(m_live->path);
}

int ChartCache::keptCount() const
{
    int n = 0;
    for (const Entry *e : m_entries)
        if (e->kept)
            ++n;
    return n;
}

} // namespace brenvo
