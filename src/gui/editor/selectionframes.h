// The selection frames of the blocks selected together beside the selected block (whose frame
// is shp_Selector and keeps its own rules): one frame item per block, placed as shp_Selector
// frames a block and following the block as it moves. Frames no longer needed stay hidden and
// frame the next blocks selected: taking thousands of items out of the canvas one by one costs
// quadratic time.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <vector>

namespace brenvo {

class BulkRepaint;
class ChartScene;
class Document;
class OverlayLayer;
class SelectionSet;
class SelectorItem;
class cBlock;

class SelectionFrames : public QObject
{
    Q_OBJECT
public:
    SelectionFrames(ChartScene &scene, Document &doc, SelectionSet &selection, QObject *parent = nullptr);
    ~SelectionFrames() override;

    // Told how many frames come and go, so that a large selection repaints the canvas whole.
    void setBulkRepaint(BulkRepaint *bulk) { m_bulk = bulk; }

    // Number of frames shown (tests).
    int shownCount() const;
    // The frame of element `element`, nullptr when it has none.
    SelectorItem *frameOf(int element) const { return m_frames.value(element, nullptr); }

    // The frame rectangle of a block, as shp_Selector frames it.
    static QRectF frameRect(const cBlock &block);

private:
    void scheduleUpdate();
    void update();
    void follow(cBlock *block);

    ChartScene &m_scene;          // where the frames are
    QPointer<OverlayLayer> m_layer; // holds the frames; gone when the scene was emptied
    Document &m_doc;              // iSelected, the blocks
    SelectionSet &m_selection;    // the blocks to frame
    QHash<int, SelectorItem *> m_frames; // element -> its frame
    std::vector<SelectorItem *> m_spare; // hidden frames in the layer, for the next selection
    bool m_updateQueued = false;  // update() is queued
    BulkRepaint *m_bulk = nullptr; // told of the frames made and dropped
};

} // namespace brenvo
