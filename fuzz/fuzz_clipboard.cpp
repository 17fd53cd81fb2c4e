// Fuzzes the clipboard reader: the bytes are taken as pasted chart text both ways a paste reads
// it (the chart format's bytes through the code page, plain text as UTF-8), read into blocks and
// lines and pasted into an empty chart, undone and redone; then the chart's blocks are copied,
// read back and pasted into the same chart again (new tags, a start block left out). Neither a
// crash nor an escaping exception is acceptable; a refusal is.
#include "fuzzinput.h"
#include "model/cblock.h"
#include "project/chartclipboard.h"
#include "project/document.h"
#include "text/codepage.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <optional>

using namespace brenvo;

namespace {

// Reads text and pastes it into doc; false when it was refused or added nothing.
bool paste(Document &doc, const QString &text, std::optional<QPointF> at)
{
    ChartFragment fragment;
    QString description;
    if (ChartClipboard::read(text, doc, &fragment, &description) != ChartClipboard::Refusal::None)
        return false;
    PastePlan plan = ChartClipboard::plan(doc, fragment, at, QPointF(20, 20));
    return plan.command && doc.apply(std::move(plan.command));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput::startApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString texts[] = {CodePage::decodeFile(bytes), QString::fromUtf8(bytes)};
    for (const QString &text : texts) {
        Document doc;
        if (!paste(doc, text, std::nullopt))
            continue;
        doc.undo();
        doc.redo();
        QSet<QString> tags;
        for (const cBlock *block : doc.theBlockCollection.blocks())
            tags.insert(block->TagID());
        if (paste(doc, ChartClipboard::chartText(doc, tags), QPointF(100, 100))) {
            doc.undo();
            doc.undo();
        }
    }
    return 0;
}
