// A small chart with a decision, built through the command layer as the editor builds it:
//   file order  A "y <- 1" (joined to nothing), S start, D "x < 3", O output x, E end;
//   lines       S -> D, D -> O ("Ναι"), D -> E ("Όχι"), O -> E.
// Its chart order is S, D, O, E, A.
#pragma once

#include "commands/connectblocks.h"
#include "commands/placeblock.h"
#include "project/document.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brenvo {

struct SmallChart {
    QString a, s, d, o, e; // the blocks' tags

    explicit SmallChart(Document &doc)
    {
        auto place = [&doc](const char *kind, float x, float y, std::optional<BlockContent> content) {
            const QString tag = doc.theBlockCollection.getFreeTagID();
            doc.apply(std::make_unique<PlaceBlock>(QString::fromLatin1(kind), tag, x, y, std::move(content)));
            return tag;
        };
        a = place("ACTION", 400, 40, BlockContent{QStringLiteral("DEFINITION"), QStringLiteral("y"), QStringLiteral("1"), {}});
        s = place("START", 100, 40, std::nullopt);
        d = place("JUNCTION", 90, 120, BlockContent{QStringLiteral("IF_LESS"), QStringLiteral("x"), QStringLiteral("3"), {}});
        o = place("OUTPUT", 80, 220, BlockContent{QStringLiteral("OUTPUT"), QString(), QStringLiteral("x"), {}});
        e = place("END", 250, 320, std::nullopt);
        doc.apply(std::make_unique<ConnectBlocks>(s, d));
        doc.apply(std::make_unique<ConnectBlocks>(d, o)); // the first branch is "Ναι"
        doc.apply(std::make_unique<ConnectBlocks>(d, e)); // the second "Όχι"
        doc.apply(std::make_unique<ConnectBlocks>(o, e));
        doc.setSelected(-1);
        doc.setPrevSelected(-1);
    }

    static cBlock *block(Document &doc, const QString &tag) { return doc.theBlockCollection.item(tag); }

    // A straight chain of blocks of the given kinds and contents, one below the other, each
    // joined to the next; the chart is left as saved. Returns the tags in order.
    using Link = std::pair<const char *, std::optional<BlockContent>>;
    static QStringList chain(Document &doc, const std::vector<Link> &links)
    {
        QStringList tags;
        float y = 20;
        for (const Link &link : links) {
            tags << doc.theBlockCollection.getFreeTagID();
            doc.apply(std::make_unique<PlaceBlock>(QString::fromLatin1(link.first), tags.last(), 100, y, link.second));
            y += 60;
        }
        for (int i = 0; i + 1 < tags.size(); ++i)
            doc.apply(std::make_unique<ConnectBlocks>(tags[i], tags[i + 1]));
        doc.setModified(false);
        return tags;
    }
};

} // namespace brenvo
