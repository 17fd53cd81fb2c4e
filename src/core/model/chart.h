// One chart: its blocks and lines, and the drawing settings the model needs to lay them out
// (whether elements exist at all, how texts are measured, the screen's twips per pixel). It
// knows nothing of files, selection or history; the document around it keeps those.
#pragma once

#include "model/block_collection.h"
#include "model/line_collection.h"

#include <QObject>

namespace brenvo {

class TextMeasurer;

class Chart : public QObject
{
    Q_OBJECT
public:
    explicit Chart(QObject *parent = nullptr);
    ~Chart() override;

    Block_Collection theBlockCollection;
    Line_Collection theLineCollection;

    // Whether blocks and lines get canvas elements (off only in a stand-alone run).
    bool bLoadGUI() const { return m_loadGUI; }
    void setLoadGUI(bool on) { m_loadGUI = on; }

    // Measures texts for captions and line labels; nullptr while nothing is drawn.
    const TextMeasurer *measurer() const { return m_measurer; }
    void setMeasurer(const TextMeasurer *measurer) { m_measurer = measurer; }

    // Twips per pixel of the screen (15 at the standard setting); sizes given in twips use it.
    double twipsPerPixel() const { return m_twipsPerPixel; }
    void setTwipsPerPixel(double tpp) { m_twipsPerPixel = tpp; }

    // Hands a refusal to whoever shows the chart's messages (through linkError).
    void report(const QString &text) { emit linkError(text); }

    // Empties both collections, blocks then lines, releasing every element (used before loading).
    void clear();

    // A whole chart kept aside (by the chart cache of a document) while another one is loaded.
    struct Contents {
        Block_Collection::Contents blocks; // its blocks and their indexes
        Line_Collection::Contents lines;   // its lines and their index
    };
    // Puts the chart held by c in place of this one, which c then holds, in constant time; the
    // contents must come from this chart. aboutToClear and contentsReplaced(false) frame the
    // exchange; no block or line signal is sent.
    void swapContents(Contents &c);
    // Announces that the chart was loaded again from a file whose contents it already holds:
    // aboutToClear and contentsReplaced(true), nothing else changes.
    void announceReload();

signals:
    // A refusal or fault the user must read (raised by either collection).
    void linkError(const QString &sERROR);
    // The chart is about to be emptied as a whole: whatever refers to its blocks must let go.
    void aboutToClear();
    // The chart was replaced as a whole by a chart kept aside, or (sameContents) was loaded again
    // unchanged: whatever refers to its blocks lets go of them, views draw it anew when not the same.
    void contentsReplaced(bool sameContents);

private:
    bool m_loadGUI = true;                     // Load GUI setting
    const TextMeasurer *m_measurer = nullptr;  // caption and label measuring
    double m_twipsPerPixel = 15.0;             // screen twips per pixel
};

} // namespace brenvo
