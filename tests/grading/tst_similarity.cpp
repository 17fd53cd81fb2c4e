// Similar submissions beyond the pairs: the finder's scores against a direct computation, the
// clusters of a generated class, the teacher's page (charts side by side, matching blocks filled
// alike, hostile texts escaped) and the clusters in the grading run's report.
#include "charttext.h"
#include "gradeprocess.h"

#include <grading/similarityclusters.h>
#include <grading/similarityfinder.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

using namespace brenvo;
using testing::writeChart;
using testing::writeFile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The weighted Jaccard of two charts as the finder defines it, computed directly.
double directScore(const std::vector<SimilarityFinder::Submission> &subs, int a, int b, const std::vector<quint64> &solution)
{
    auto holders = [&](quint64 p) {
        int count = 0;
        for (const auto &s : subs)
            count += std::binary_search(s.prints.begin(), s.prints.end(), p);
        return count;
    };
    const double n = double(subs.size());
    std::vector<quint64> all = subs[size_t(a)].prints;
    all.insert(all.end(), subs[size_t(b)].prints.begin(), subs[size_t(b)].prints.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    double both = 0, either = 0;
    for (quint64 p : all) {
        const double w = std::max(0.0, std::log((n + 1) / (holders(p) + 0.5)));
        either += w;
        const auto &x = subs[size_t(a)].prints, &y = subs[size_t(b)].prints;
        if (std::binary_search(x.begin(), x.end(), p) && std::binary_search(y.begin(), y.end(), p))
            both += std::binary_search(solution.begin(), solution.end(), p) ? w * 0.25 : w;
    }
    return either > 0 ? both / either : 0;
}

// A loop chart whose body has the operations ops (each "ADD", "MULTIPLY", ...), its variables
// named after v; a junction added when junction is set.
void loopChart(const QString &path, const QStringList &ops, const QString &v, bool junction, const QString &text = "r =")
{
    const QString s = "s" + v, i = "i" + v;
    QString blocks = QStringLiteral("START;INPUT,n?,n;DEFINITION,%1,0;DEFINITION,%2,1;INTERSECTION;IF_LESS_EQUAL,%2,n;").arg(s, i);
    for (int k = 0; k < ops.size(); ++k)
        blocks += QStringLiteral("%1,%2,%3,%2;").arg(ops[k], s, k % 2 ? i : QStringLiteral("2"));
    const int count = int(ops.size());
    blocks += QStringLiteral("ADD,%1,1,%1;OUTPUT,%2,%3;STOP").arg(i, text, s);
    QString lines = QStringLiteral("1>2;2>3;3>4;4>5;5>6;6>7:Ναι");
    for (int k = 7; k < 7 + count; ++k)
        lines += QStringLiteral(";%1>%2").arg(k).arg(k + 1);
    lines += QStringLiteral(";%1>5;6>%2:Όχι;%2>%3").arg(7 + count).arg(8 + count).arg(9 + count);
    if (junction) {
        blocks += QStringLiteral(";INTERSECTION");
        lines.replace(QStringLiteral("1>2;"), QStringLiteral("1>%1;%1>2;").arg(10 + count));
    }
    QVERIFY(writeChart(path, blocks, lines));
}

} // namespace

class TestSimilarity : public QObject
{
    Q_OBJECT

private slots:
    // Copies (the same fingerprints) are scored once per group: every pair the finder returns has
    // the score computed directly, every near copy is found, the order is by score then ids, and
    // the result is the same for any number of threads.
    void finderScores()
    {
        std::mt19937_64 random(7);
        std::vector<SimilarityFinder::Submission> subs;
        std::vector<std::vector<quint64>> bases(12);
        for (auto &b : bases) {
            for (int k = 0; k < 40; ++k)
                b.push_back(random());
            b.push_back(1); // one fingerprint everyone has
        }
        for (int k = 0; k < 60; ++k) {
            SimilarityFinder::Submission s;
            s.id = QStringLiteral("s%1").arg(k, 2, 10, QLatin1Char('0'));
            s.prints = bases[size_t(k % 12)];
            if (k % 5 == 3) // a near copy: two fingerprints of its own
                s.prints[size_t(k % 40)] = random(), s.prints[size_t((k + 7) % 40)] = random();
            std::sort(s.prints.begin(), s.prints.end());
            subs.push_back(s);
        }
        subs.push_back(SimilarityFinder::Submission{QStringLiteral("unreadable"), {}});
        const std::vector<quint64> solution{bases[0][3], bases[0][5]};
        const std::vector<SimilarityFinder::Pair> pairs = SimilarityFinder::find(subs, {}, solution, 0.5, 1);
        QSet<QPair<int, int>> found;
        for (size_t k = 0; k < pairs.size(); ++k) {
            const SimilarityFinder::Pair &p = pairs[k];
            QVERIFY(p.a < p.b);
            QVERIFY(qAbs(p.score - directScore(subs, p.a, p.b, solution)) < 1e-9);
            QVERIFY(p.score >= 0.5);
            if (k > 0) {
                const SimilarityFinder::Pair &q = pairs[k - 1];
                QVERIFY(q.score > p.score || (q.score == p.score && (subs[size_t(q.a)].id < subs[size_t(p.a)].id
                                                                    || (q.a == p.a && subs[size_t(q.b)].id < subs[size_t(p.b)].id))));
            }
            found.insert({p.a, p.b});
        }
        for (int a = 0; a < 60; ++a)
            for (int b = a + 1; b < 60; ++b)
                if (a % 12 == b % 12)
                    QVERIFY2(found.contains({a, b}), qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
        QCOMPARE(int(found.size()), int(pairs.size()));
        for (int jobs : {2, 4, 7}) {
            const std::vector<SimilarityFinder::Pair> again = SimilarityFinder::find(subs, {}, solution, 0.5, jobs);
            QCOMPARE(again.size(), pairs.size());
            for (size_t k = 0; k < pairs.size(); ++k)
                QVERIFY(again[k].a == pairs[k].a && again[k].b == pairs[k].b && again[k].score == pairs[k].score);
        }
    }

    // Clusters are the connected groups of the pairs at or above the score, most similar first,
    // whatever order the pairs come in.
    void clusters()
    {
        const std::vector<SimilarityClusters::Pair> pairs{
            {"e", "f", 0.6}, {"b", "c", 0.9}, {"a", "b", 0.7}, {"x", "y", 0.3}, {"d", "g", 0.95}, {"g", "h", 0.55}};
        auto shown = [](const std::vector<SimilarityClusters::Cluster> &cs) {
            QStringList out;
            for (const auto &c : cs)
                out << c.members.join(',') + QStringLiteral(":%1:%2").arg(c.pairs).arg(c.top);
            return out.join(' ');
        };
        const QString expected = "d,g,h:2:0.95 a,b,c:2:0.9 e,f:1:0.6";
        QCOMPARE(shown(SimilarityClusters::of(pairs, 0.5)), expected);
        std::vector<SimilarityClusters::Pair> reversed(pairs.rbegin(), pairs.rend());
        QCOMPARE(shown(SimilarityClusters::of(reversed, 0.5)), expected);
        QCOMPARE(shown(SimilarityClusters::of(pairs, 0.8)), QStringLiteral("d,g:1:0.95 b,c:1:0.9"));
        // The pairs file: foreign lines and impossible scores are skipped.
        const QByteArray file = "{\"a\":\"p\",\"b\":\"q\",\"score\":0.8000}\nnot json\n{\"a\":\"p\",\"b\":\"r\",\"score\":7}\n"
                                "{\"a\":\"p\",\"b\":\"p\",\"score\":1}\n{\"submission\":\"p\"}\n\n{\"a\":\"q\",\"b\":\"r\",\"score\":0.5}";
        QCOMPARE(shown(SimilarityClusters::of(SimilarityClusters::parse(file))), QStringLiteral("p,q,r:2:0.8"));
    }

    // A generated class of three structures copied in disguise (renamed, a junction added) and
    // three charts alone: the page lists the three groups, draws the first pairs side by side
    // with the blocks of a copy filled as the original's, and is the same for --jobs 1 and 4;
    // the grading report written into the same folder lists the same clusters.
    void classPage()
    {
        QTemporaryDir dir;
        const QList<QStringList> structures{{"ADD", "MULTIPLY"}, {"SUBTRACT", "SUBTRACT", "DIVIDE"}, {"JOIN", "ADD", "ADD", "MULTIPLY"}};
        QStringList paths;
        QStringList groups;
        for (int g = 0; g < structures.size(); ++g) {
            QStringList members;
            for (int c = 0; c < 3; ++c) {
                const QString id = QStringLiteral("g%1c%2").arg(g).arg(c);
                paths << dir.filePath(id + ".brv");
                loopChart(paths.last(), structures[g], QString::number(c), c == 2);
                members << id;
            }
            groups << members.join(", ");
        }
        const QList<QStringList> alone{{"DIVIDE"}, {"MULTIPLY", "DIVIDE", "JOIN", "SUBTRACT", "ADD"}, {}};
        for (int k = 0; k < alone.size(); ++k) {
            paths << dir.filePath(QStringLiteral("alone%1.brv").arg(k));
            loopChart(paths.last(), alone[k], "z", false);
        }
        const QString out1 = dir.filePath("one"), out4 = dir.filePath("four");
        QVERIFY(QDir().mkpath(out1) && QDir().mkpath(out4));
        QCOMPARE(testing::grade(QStringList{"similar", "--jobs", "1", "--out", out1 + "/similar.html"} + paths).exit, 0);
        QCOMPARE(testing::grade(QStringList{"similar", "--jobs", "4", "--out", out4 + "/similar.html"} + paths).exit, 0);
        const QByteArray page = readAll(out1 + "/similar.html"), pairs = readAll(out1 + "/" + SimilarityClusters::fileName());
        QVERIFY(!page.isEmpty() && !pairs.isEmpty());
        QCOMPARE(readAll(out4 + "/similar.html"), page);
        QCOMPARE(readAll(out4 + "/" + SimilarityClusters::fileName()), pairs);
        // The pairs file holds what standard output shows.
        QCOMPARE(testing::grade(QStringList{"similar"} + paths).out, pairs);

        const std::vector<SimilarityClusters::Cluster> clusters = SimilarityClusters::of(SimilarityClusters::parse(pairs));
        QStringList found;
        for (const auto &c : clusters)
            found << c.members.join(", ");
        found.sort();
        QCOMPARE(found, groups);
        const QString text = QString::fromUtf8(page);
        for (const QString &g : groups)
            QVERIFY2(text.contains("<td style=\"text-align:left\">" + g + "</td>"), qPrintable(g));
        // Each drawn pair: two charts; a copy's blocks are filled with the original's colours.
        const QRegularExpression pairSection("<div class=\"pair\">\\n<figure>(.*?)</figure>\\n<figure>(.*?)</figure>",
                                             QRegularExpression::DotMatchesEverythingOption);
        int drawn = 0;
        for (auto it = pairSection.globalMatch(text); it.hasNext(); ++drawn) {
            const QRegularExpressionMatch m = it.next();
            auto fills = [](const QString &svg) {
                QStringList out;
                const QRegularExpression fill("<svg x=[^>]*><title>[^<]*</title><[a-z]+ [^>]*fill=\"(#[0-9a-f]{6})\"");
                for (auto f = fill.globalMatch(svg); f.hasNext();)
                    out << f.next().captured(1);
                out.sort();
                return out;
            };
            QStringList a = fills(m.captured(1)), b = fills(m.captured(2));
            QVERIFY(a.size() >= 8);
            // Junctions are passed through: they match nothing and stay white.
            QVERIFY(a.removeAll("#ffffff") <= 2 && b.removeAll("#ffffff") <= 2);
            QCOMPARE(a, b);
            QVERIFY(a.size() >= 7);
        }
        QCOMPARE(drawn, 9);

        // The grading run's report in the folder lists the clusters; elsewhere it has none.
        const QString packDir = dir.filePath("pack");
        QVERIFY(QDir().mkpath(packDir + "/tests/sample") && writeFile(packDir + "/pack.toml", "[pack]\nid = \"p\"\n")
                && writeFile(packDir + "/tests/sample/t.in", "2\n") && writeFile(packDir + "/tests/sample/t.out", "r = 4\n"));
        QCOMPARE(testing::grade(QStringList{"run", packDir, "--format", "html", "--out", out1 + "/report.html"} + paths).exit, 0);
        const QString report = QString::fromUtf8(readAll(out1 + "/report.html"));
        QVERIFY(report.contains("<h2>Όμοιες υποβολές</h2>"));
        for (const QString &g : groups)
            QVERIFY2(report.contains(g), qPrintable(g));
        QCOMPARE(testing::grade(QStringList{"run", packDir, "--format", "html", "--out", dir.filePath("report.html")} + paths).exit, 0);
        QVERIFY(!readAll(dir.filePath("report.html")).contains("Όμοιες υποβολές"));
    }

    // Ids and captions come from students: the page escapes them and holds no script or handler.
    void hostileTexts()
    {
        QTemporaryDir dir;
        const QString hostileId = "x\"><img src=1 onerror=alert(1)>";
        const QStringList paths{dir.filePath(hostileId + ".brv"), dir.filePath("plain.brv")};
        loopChart(paths[0], {"ADD", "MULTIPLY"}, "a", false, "<script>alert(1)</script>");
        loopChart(paths[1], {"ADD", "MULTIPLY"}, "b", true, "\"/><svg onload=alert(2)>");
        const QString out = dir.filePath("page.html");
        QCOMPARE(testing::grade(QStringList{"similar", "--out", out} + paths).exit, 0);
        const QString page = QString::fromUtf8(readAll(out));
        QCOMPARE(page.count("<figure>"), 2);
        QVERIFY(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        QVERIFY(page.contains("x&quot;&gt;&lt;img src=1 onerror=alert(1)&gt;"));
        QVERIFY(!page.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!page.contains("<img", Qt::CaseInsensitive));
        QVERIFY(!page.contains(QRegularExpression("<[^>]*\\son[a-z]+=", QRegularExpression::CaseInsensitiveOption)));
    }
};

QTEST_GUILESS_MAIN(TestSimilarity)
#include "tst_similarity.moc"
