// The HTML page of similar submissions.
#include "grading/similarityreport.h"

#include "grading/chartsketch.h"
#include "grading/similarityclusters.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace brenvo {

namespace {

// Builds one HTML page from scored pairs: a table of clusters, a table of the pairs, and the
// leading pairs drawn side by side with matching blocks in the same colour. html() drives it all,
// turning pair indices into ids for the clustering and handing the colours from matchColours to
// ChartSketch. It takes the pairs in the order given and shows the first ones, so the caller
// should pass them most similar first.
constexpr int kSketchWidth = 420; // pixels of each drawn chart at most

// Colours of matching parts, told apart on a white block.
const char *const kPalette[] = {"#8dd3c7", "#fdb462", "#bebada", "#fb8072", "#80b1d3",
                                "#b3de69", "#fccde5", "#bc80bd", "#ccebc5", "#ffed6f"};
constexpr int kPaletteSize = int(sizeof(kPalette) / sizeof(kPalette[0]));

// The palette repeats, so index 10 has the colour of index 0. The pale form averages each channel
// with 255: #8dd3c7 becomes #c6e9e3, as 0x8d = 141 gives (141 + 255) / 2 = 198 = 0xc6.
QString colour(int index, bool pale)
{
    const QString full = QLatin1String(kPalette[index % kPaletteSize]);
    if (!pale)
        return full;
    // Half way to white.
    QString out = QStringLiteral("#");
    for (int i = 1; i < 7; i += 2)
        out += QStringLiteral("%1").arg((full.mid(i, 2).toInt(nullptr, 16) + 255) / 2, 2, 16, QLatin1Char('0'));
    return out;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The fills of two charts' blocks: a colour for each label the other chart also has (and the
// pack's starting chart does not), numbered in the first chart's flow order.
void matchColours(const std::vector<ChartFingerprint::BlockPrint> &a, const std::vector<ChartFingerprint::BlockPrint> &b,
                  const std::vector<quint64> &start, QHash<QString, QString> *fillA, QHash<QString, QString> *fillB)
{
    // Only membership matters for the second chart here; the colours are numbered while walking
    // the first.
    QSet<quint64> wideB, nearB;
    for (const ChartFingerprint::BlockPrint &p : b) {
        wideB.insert(p.wide);
        nearB.insert(p.near);
    }
    // A binary search, so start must be sorted ascending.
    auto given = [&](quint64 v) { return std::binary_search(start.begin(), start.end(), v); };
    QHash<quint64, int> wideColour, nearColour;
    for (const ChartFingerprint::BlockPrint &p : a) {
        // The wide label is tried first, and the near one, drawn pale, only when that fails. A
        // block matching neither gets no entry in the fills.
        if (wideB.contains(p.wide) && !given(p.wide)) {
            if (!wideColour.contains(p.wide))
                wideColour.insert(p.wide, int(wideColour.size() + nearColour.size()));
            fillA->insert(p.tag, colour(wideColour.value(p.wide), false));
        } else if (nearB.contains(p.near) && !given(p.near)) {
            if (!nearColour.contains(p.near))
                nearColour.insert(p.near, int(wideColour.size() + nearColour.size()));
            fillA->insert(p.tag, colour(nearColour.value(p.near), true));
        }
    }
    // Uses only labels numbered above, so the starting chart's are already excluded and no new
    // colour appears in the second chart.
    for (const ChartFingerprint::BlockPrint &p : b) {
        if (wideColour.contains(p.wide))
            fillB->insert(p.tag, colour(wideColour.value(p.wide), false));
        else if (nearColour.contains(p.near))
            fillB->insert(p.tag, colour(nearColour.value(p.near), true));
    }
}

QString score(double s)
{
    return QString::number(s, 'f', 4);
}

} // namespace

QString SimilarityReport::clusterTable(const std::vector<SimilarityClusters::Cluster> &clusters)
{
    QString s = QStringLiteral("<table>\n<tr><th>Ομάδα</th><th>Υποβολές</th><th>Ζεύγη</th><th>Μέγιστη ομοιότητα</th></tr>\n");
    for (size_t c = 0; c < clusters.size(); ++c) {
        QStringList members;
        for (const QString &m : clusters[c].members)
            members << escaped(m);
        s += QStringLiteral("<tr><td>%1</td><td style=\"text-align:left\">%2</td><td>%3</td><td>%4</td></tr>\n")
                 .arg(c + 1)
                 .arg(members.join(QStringLiteral(", ")))
                 .arg(clusters[c].pairs)
                 .arg(score(clusters[c].top));
    }
    // Without clusters the table still gets a row, spanning its four columns.
    if (clusters.empty())
        s += QStringLiteral("<tr><td colspan=\"4\">Καμία</td></tr>\n");
    return s + QStringLiteral("</table>\n");
}

// Gives the submissions of the drawn pairs once each, in order of first appearance: pairs (3,7)
// and (3,9) give 3, 7, 9. Its limit must stay the one html() uses for its drawings. The linear
// search stays cheap because the list holds at most two entries per drawn pair.
std::vector<int> SimilarityReport::drawn(const std::vector<SimilarityFinder::Pair> &pairs)
{
    std::vector<int> out;
    for (size_t i = 0; i < pairs.size() && i < size_t(kDrawnPairs); ++i)
        for (int s : {pairs[i].a, pairs[i].b})
            if (std::find(out.begin(), out.end(), s) == out.end())
                out.push_back(s);
    return out;
}

// A pair's a and b index charts directly, so charts must be in the same order as the submissions
// the pairs were found in.
QByteArray SimilarityReport::html(const std::vector<Chart> &charts, const std::vector<SimilarityFinder::Pair> &pairs,
                                  const std::vector<quint64> &start)
{
    QString s = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"el\"><head><meta charset=\"utf-8\"><title>Όμοιες υποβολές</title>\n"
        "<style>body{font-family:sans-serif}table{border-collapse:collapse}td,th{border:1px solid #999;padding:2px 6px}"
        ".pair{display:flex;gap:1em;align-items:flex-start}figure{margin:0;border:1px solid #ccc;padding:4px}"
        "figcaption{font-weight:bold}</style></head><body>\n<h1>Όμοιες υποβολές</h1>\n");

    // Clusters.
    std::vector<SimilarityClusters::Pair> named;
    named.reserve(pairs.size());
    // All pairs are clustered, not just the listed ones, so a cluster may rest on pairs the table
    // below leaves out.
    for (const SimilarityFinder::Pair &p : pairs)
        named.push_back(SimilarityClusters::Pair{charts[size_t(p.a)].id, charts[size_t(p.b)].id, p.score});
    s += QStringLiteral("<h2>Ομάδες</h2>\n") + clusterTable(SimilarityClusters::of(named));

    // Pairs.
    s += QStringLiteral("<h2>Ζεύγη</h2>\n<table>\n<tr><th>Υποβολή</th><th>Υποβολή</th><th>Ομοιότητα</th><th></th></tr>\n");
    for (size_t i = 0; i < pairs.size() && i < size_t(kListedPairs); ++i) {
        const SimilarityFinder::Pair &p = pairs[i];
        // Only drawn pairs get a link. Its number is i + 1, as in the heading's id further down,
        // and the two must change together.
        s += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                 .arg(escaped(charts[size_t(p.a)].id), escaped(charts[size_t(p.b)].id), score(p.score),
                      i < size_t(kDrawnPairs) ? QStringLiteral("<a href=\"#pair%1\">σχέδια</a>").arg(i + 1) : QString());
    }
    s += QStringLiteral("</table>\n");
    // The rest are only counted, with the name of the pairs file that the reader is sent to.
    if (pairs.size() > size_t(kListedPairs))
        s += QStringLiteral("<p>Και άλλα %1 ζεύγη: όλα είναι στο %2.</p>\n")
                 .arg(pairs.size() - size_t(kListedPairs))
                 .arg(SimilarityClusters::fileName());

    // The first pairs drawn side by side.
    if (!pairs.empty())
        s += QStringLiteral("<h2>Τα διαγράμματα</h2>\n<p>Τα μπλοκ με το ίδιο χρώμα έχουν την ίδια δομή γύρω τους "
                            "(το απαλό χρώμα: μόνο με τα διπλανά τους).</p>\n");
    for (size_t i = 0; i < pairs.size() && i < size_t(kDrawnPairs); ++i) {
        const Chart &a = charts[size_t(pairs[i].a)], &b = charts[size_t(pairs[i].b)];
        // Fresh for each pair, so a colour means a match only within its own pair: the same chart
        // may be coloured differently in another.
        QHash<QString, QString> fillA, fillB;
        matchColours(a.blocks, b.blocks, start, &fillA, &fillB);
        s += QStringLiteral("<h3 id=\"pair%1\">%2 — %3: %4</h3>\n<div class=\"pair\">\n")
                 .arg(i + 1)
                 .arg(escaped(a.id), escaped(b.id), score(pairs[i].score));
        for (const auto &side : {std::make_pair(&a, &fillA), std::make_pair(&b, &fillB)}) {
            // A chart without a path is not sketched, and an empty drawing gets a note instead, so
            // the figure and its id still appear.
            const QString svg = side.first->path.isEmpty() ? QString() : ChartSketch::svg(side.first->path, *side.second, kSketchWidth);
            // Both texts go in with one arg() call, so a percent sign and digit inside the id or
            // the SVG is not taken for a placeholder.
            s += QStringLiteral("<figure><figcaption>%1</figcaption>\n%2</figure>\n")
                     .arg(escaped(side.first->id), svg.isEmpty() ? QStringLiteral("<p>(χωρίς σχέδιο)</p>") : svg);
        }
        s += QStringLiteral("</div>\n");
    }
    s += QStringLiteral("</body></html>\n");
    // UTF-8, as the page's meta charset declares.
    return s.toUtf8();
}

} // namespace brenvo
