// Marks the block at which a run failed: the canvas rings it in red and scrolls it into view,
// until the next edit of the chart or the next run (or until the block goes).
#pragma once

#include "editor/canvasview.h"
#include "editor/chartscene.h"

#include <QObject>
#include <QPointer>

namespace brenvo {

class Document;
class RunController;
class cBlock;

class RunErrorMarker : public QObject
{
    Q_OBJECT
public:
    // Follows the run's failures and the document's edits; a child of parent.
    RunErrorMarker(ChartScene &scene, CanvasView &canvas, RunController &run, Document &doc, QObject *parent);

    // The block the ring marks; nullptr when none is marked.
    const cBlock *markedBlock() const { return m_block; }

private:
    void mark(const cBlock *block);
    void clear();

    // The window deletes its canvas before its children: both may be gone when the chart's
    // last signals arrive.
    QPointer<ChartScene> m_scene;  // holds the ring
    QPointer<CanvasView> m_canvas; // scrolled to the ring
    const cBlock *m_block = nullptr; // the marked block
};

} // namespace brenvo
