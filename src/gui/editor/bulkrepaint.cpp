// Bulk repaint.
#include "editor/bulkrepaint.h"

#include "project/document.h"

#include <QGraphicsView>
#include <QTimer>

namespace brenvo {

BulkRepaint::BulkRepaint(QGraphicsView &view, Document &doc, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    const Block_Collection &blocks = doc.theBlockCollection;
    const Line_Collection &lines = doc.theLineCollection;
    auto one = [this] { note(); };
    connect(&blocks, &Block_Collection::blockAdded, this, one);
    connect(&blocks, &Block_Collection::blockChanged, this, one);
    connect(&blocks, &Block_Collection::blockAboutToBeRemoved, this, one);
    connect(&lines, &Line_Collection::lineAdded, this, one);
    connect(&lines, &Line_Collection::lineChanged, this, one);
    connect(&lines, &Line_Collection::lineAboutToBeRemoved, this, one);
}

void BulkRepaint::note(int count)
{
    if (!m_countQueued) {
        m_countQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_countQueued = false;
            m_count = 0;
            m_passHandled = false;
        });
    }
    m_count += count;
    if (m_count < kThreshold || m_passHandled)
        return;
    m_passHandled = true;
    if (!m_bulk) {
        m_bulk = true;
        m_usualMode = int(m_view.viewportUpdateMode());
        m_view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    }
    // The scene hands its changed items to the view in a call it queued with the first change;
    // two passes later that has happened. A later bulk change (the next move of a drag) puts the
    // usual mode off again.
    const quint64 generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                restore();
        });
    });
}

void BulkRepaint::restore()
{
    m_bulk = false;
    m_view.setViewportUpdateMode(QGraphicsView::ViewportUpdateMode(m_usualMode));
}

} // namespace brenvo
