// Blocks on their way through the clipboard: the chosen blocks and the lines between them
// written as a complete project file, and such a text read back (with the project file reader
// and its limits: the clipboard is untrusted) and turned into a paste for a given chart — new
// tags, a start block left out where the chart has one, positions at the pointer or moved by
// an offset.
#pragma once

#include "commands/pasteblocks.h"

#include <QPointF>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brenvo {

class Document;

// Blocks and lines read from a chart text, with the tags they had there.
struct ChartFragment {
    std::vector<cBlock::State> blocks; // in the text's order
    std::vector<PasteBlocks::Line> lines; // between those blocks
};

// What a paste would add to a chart.
struct PastePlan {
    std::unique_ptr<PasteBlocks> command; // nullptr when nothing is left to add
    bool startLeftOut = false;            // a start block was not pasted: the chart has one
};

class ChartClipboard
{
public:
    // The clipboard format of a chart: the bytes of its project file.
    static QString mimeType() { return QStringLiteral("application/x-brenvo-chart"); }

    // The project file text of the blocks of doc whose tags are in `tags`, in the chart's order,
    // and of the lines that join two of them.
    static QString chartText(const Document &doc, const QSet<QString> &tags);

    // Why a text could not be taken as a chart.
    enum class Refusal {
        None,      // it was read
        NotAChart, // no project file signature (plain text)
        Unreadable // a project file the reader stopped in; *description says where and why
    };
    // Reads a chart text into *out with the project file reader. `like` gives the reader the
    // drawing settings of the chart that will receive the blocks (text measuring widens blocks
    // as loading does). Nothing else is touched.
    static Refusal read(const QString &text, const Document &like, ChartFragment *out, QString *description = nullptr);

    // The paste of `fragment` into `target`: free "id" tags for every block, lines re-tagged, a
    // start block ("START") left out when `target` already has one (with its lines), and the
    // blocks moved so that the top-left of the group is at `at` when given, else by `offset`.
    static PastePlan plan(const Document &target, const ChartFragment &fragment, std::optional<QPointF> at,
                          const QPointF &offset);
};

} // namespace brenvo
