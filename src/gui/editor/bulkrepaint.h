// Repaints the whole canvas, instead of gathering each changed item's area, while many items
// change at once (a paste, its undo, the selected blocks dragged together, a large selection
// framed). The view's usual mode unites one small area per changed item, which costs time that
// grows with the square of their number; with thousands of items one repaint of the window is
// far cheaper. The usual mode comes back once the changes have been handled.
#pragma once

#include <QObject>

class QGraphicsView;

namespace brenvo {

class Document;

class BulkRepaint : public QObject
{
    Q_OBJECT
public:
    // Watches the blocks and lines of doc shown in `view`.
    BulkRepaint(QGraphicsView &view, Document &doc, QObject *parent = nullptr);

    // `count` more items changed in the current pass of the event loop.
    void note(int count = 1);

    // Changes in one pass from which the whole canvas is repainted.
    static constexpr int kThreshold = 500;

private:
    void restore();

    QGraphicsView &m_view;   // the canvas view
    int m_count = 0;         // items changed in this pass
    bool m_countQueued = false; // the count is reset at the next pass
    bool m_passHandled = false; // this pass already set the view to repaint whole
    quint64 m_generation = 0; // counts the bulk passes; only the last one's restore counts
    bool m_bulk = false;     // the view repaints whole for now
    int m_usualMode = 0;     // the view's own update mode
};

} // namespace brenvo
