// Block speech.
#include "editor/blockspeech.h"

#include "model/actiontable.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/chartwalk.h"
#include "model/cline.h"
#include "model/line_collection.h"

#include <QRegularExpression>
#include <QStringList>

namespace brenvo {

QString BlockSpeech::kindName(const cBlock &block)
{
    const ActionKind kind = ActionTable::kindOf(block.zAction);
    // Decisions are tested first, so the comparison codes need no cases in the switch and all
    // share one name.
    if (ActionTable::isDecision(kind))
        return QStringLiteral("Συνθήκη");
    switch (kind) {
    case ActionKind::Start:
        return QStringLiteral("Αρχή");
    case ActionKind::Stop:
        return QStringLiteral("Τέλος");
    case ActionKind::Definition:
    case ActionKind::Add:
    case ActionKind::Subtract:
    case ActionKind::Multiply:
    case ActionKind::Divide:
    case ActionKind::Join:
    case ActionKind::Comp:
    case ActionKind::Sql:
        return QStringLiteral("Ενέργεια");
    case ActionKind::Input:
        return QStringLiteral("Είσοδος");
    case ActionKind::Output:
        return QStringLiteral("Έξοδος");
    case ActionKind::Intersection:
        return QStringLiteral("Ένωση");
    case ActionKind::Function:
        return QStringLiteral("Συνάρτηση");
    case ActionKind::Window:
        return QStringLiteral("Παράθυρο");
    // A kind without a case, such as an unknown action code, gets the general word for an object
    // below.
    default:
        break;
    }
    return QStringLiteral("Αντικείμενο");
}

QString BlockSpeech::shownText(const cBlock &block)
{
    // The upper caption is read first. simplified() also removes the joining blank when either
    // caption is empty, so a block without text gives an empty string.
    QString text = (block.sCaptionUp() + QLatin1Char(' ') + block.sCaption()).simplified();
    // The canvas writes an assignment "x<-5"; said as an arrow it reads as the lesson writes it.
    static const QRegularExpression arrow(QStringLiteral("\\s*<-\\s*"));
    // The pattern takes in blanks around the arrow, so "x<-5" and "x <- 5" both become "x ← 5".
    text.replace(arrow, QStringLiteral(" ← "));
    return text;
}

QString BlockSpeech::name(const cBlock &block)
{
    const QString kind = kindName(block);
    const QString text = shownText(block);
    // Avoids saying the same word twice when the caption merely repeats the kind, as in "Αρχή:
    // Αρχή".
    if (text.isEmpty() || text == kind)
        return kind;
    return kind + QStringLiteral(": ") + text;
}

// Builds one part for each outgoing line, made of the line's caption and the text of the block it
// leads to. A line whose target is not in the collection is left out.
QString BlockSpeech::description(const cBlock &block, const Block_Collection &blocks, const Line_Collection &lines)
{
    QStringList parts;
    for (const cLine *line : ChartWalk::outgoing(lines, block.TagID())) {
        const cBlock *target = blocks.item(line->sTo());
        if (!target)
            continue;
        QString caption = line->sCaption().simplified();
        // A line without a caption is announced as the next step.
        if (caption.isEmpty())
            caption = QStringLiteral("Επόμενο");
        const QString text = shownText(*target);
        // A target without text is called by its kind: an uncaptioned line to an empty junction
        // gives "Επόμενο: Ένωση".
        parts << caption + QStringLiteral(": ") + (text.isEmpty() ? kindName(*target) : text);
    }
    // A Stop block is expected to lead nowhere, so its description stays empty; for other kinds
    // the missing next step is spoken.
    if (parts.isEmpty())
        return ActionTable::kindOf(block.zAction) == ActionKind::Stop ? QString() : QStringLiteral("Χωρίς επόμενο");
    return parts.join(QStringLiteral("· "));
}

} // namespace brenvo
