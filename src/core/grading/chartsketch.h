// What a report needs to draw a chart small, with what the tests ran of it marked: each block's
// shape, place, colours and captions, each line's ends and caption. Made from a chart read with
// its canvas geometry, written into the jsonl results and read back, so that a merged report
// draws the same picture as the run; drawn as inline SVG through the shapes the editor's SVG
// export writes. Every text comes from a submission: the XML writer escapes it, and nothing but
// shapes, groups with titles and text elements is written. The similar page draws its pairs
// with it too, each block filled with the colour of its match.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace brenvo {

class Document;
struct Coverage;

struct ChartSketch {
    // What the tests did with a block.
    enum class Mark {
        None,   // not counted (a junction, a block no run can reach)
        Ran,    // some test ran it
        NotRun  // a run could reach it, none did
    };
    struct Block {
        QString tag;          // TagID
        int shape = 0;        // shape code
        int left = 0;         // element rectangle, canvas pixels
        int top = 0;
        int width = 0;
        int height = 0;
        qint32 fill = 0xFFFFFF; // colours, 0x00BBGGRR
        qint32 border = 0;
        qint32 ink = 0;
        QString upper;        // sCaptionUp
        QString caption;      // sCaption
        Mark mark = Mark::None;
    };
    struct Line {
        QString from;         // source and target tags
        QString to;
        QString caption;      // "Ναι"/"Όχι" on decision branches
        bool untaken = false; // a decision branch no test took
    };
    bool known = false;          // the chart was read: the lists are filled in
    bool cut = false;            // it had more blocks or lines than kMaxItems: the rest left out
    std::vector<Block> blocks;
    std::vector<Line> lines;

    // The most blocks and lines a sketch keeps: a report draws charts the size of a lesson's.
    static constexpr int kMaxItems = 400;

    // The chart doc shows (read with its canvas geometry), marked as coverage says.
    static ChartSketch of(const Document &doc, const Coverage &coverage);
    // The chart at path (outside input: at most the chart size a submission may have), its
    // blocks widened to their captions as the editor does, marked as coverage says; unknown when
    // it cannot be read.
    static ChartSketch read(const QString &path, const Coverage &coverage);
    // The blocks' element rectangles kept within the 16-bit range the chart files hold.
    void clamp();

    // An svg element (no XML prolog) at most maxWidth x maxHeight pixels, the whole chart
    // scaled into it; each marked block and each untaken branch carries its sentence as title.
    // With fills, the blocks are filled with the CSS colour (#rrggbb) fills names for their tag,
    // white when it names none, whatever their marks. It holds no ids: pictures share a page.
    QString svg(int maxWidth, int maxHeight, const QString &title,
                const QHash<QString, QString> *fills = nullptr) const;
    // The svg element of the chart at path (read as outside input), at most maxWidth pixels
    // wide, its blocks filled as fills says (see above). Empty when the chart cannot be read,
    // has no blocks or more than kMaxItems.
    static QString svg(const QString &path, const QHash<QString, QString> &fills, int maxWidth);
    // A block's caption on one line.
    static QString symbolOf(const Block &block);
};

} // namespace brenvo
