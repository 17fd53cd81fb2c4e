// Code pane benchmark, run by hand (QT_QPA_PLATFORM=offscreen works): bench_codepane
//  1. writing a chart of 1,000 blocks (167 loops, each a definition, a junction, a test, an
//     output in the loop, an addition and an output after it) as ΓΛΩΣΣΑ, pseudo-code and Python in the shown pane, from the
//     document in memory (goal: under 150 ms, so that with the pane's 150 ms follow timer the
//     code is never more than 300 ms behind an edit);
//  2. a drag of one block of that chart, with the pane hidden and with it shown: the time to
//     handle each move, repaint included (goal: the same; the pane only starts its timer on a
//     move, and writes the code at most once per 150 ms of dragging, counted apart).
#include "commands/moveblock.h"
#include "editor/canvasview.h"
#include "editor/codepane.h"
#include "editor/fonttextmeasurer.h"
#include "editor/frmmain.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace brenvo;

namespace {

// Processor time of this thread so far, in milliseconds (the build machine is shared).
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// START, `loops` loops of six blocks one after the other, STOP: 6 * loops + 2 blocks.
QString writeLoops(const QString &path, int loops)
{
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    int n = 0;
    auto block = [&](int shape, const char *action, const QString &p1 = {}, const QString &p2 = {}, const QString &p3 = {}) {
        ++n;
        cBlock *b = doc.theBlockCollection.AddShape(shape, QStringLiteral("id%1").arg(n), float(40 + ((n / 6) % 20) * 200),
                                                    float(40 + (n % 6) * 90 + (n / 120) * 600));
        b->setShapeWidth(100);
        b->setShapeHeight(40);
        b->zAction = QString::fromLatin1(action);
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
        return n;
    };
    auto line = [&](int from, int to, const QString &caption = {}) {
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), caption);
    };
    int previous = block(0, "START");
    for (int k = 0; k < loops; ++k) {
        const QString v = QStringLiteral("a%1").arg(k);
        const int def = block(0, "DEFINITION", v, QString::number(k % 7));
        const int join = block(0, "INTERSECTION");
        const int test = block(92, "IF_LESS", v, QStringLiteral("10"));
        const int inner = block(0, "OUTPUT", QStringLiteral("round"), v);
        const int add = block(0, "ADD", v, QStringLiteral("1"), v);
        const int out = block(0, "OUTPUT", v, v);
        line(previous, def);
        line(def, join);
        line(join, test);
        line(test, inner, QStringLiteral("Ναι"));
        line(inner, add);
        line(add, join);
        line(test, out, QStringLiteral("Όχι"));
        previous = out;
    }
    line(previous, block(0, "STOP"));
    if (!ProjectFile::save_FILE(doc, path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Median processor time per move of a 60-move drag of block `tag`, repaint included.
double dragMs(frmMain &w, const QString &tag)
{
    Document &doc = w.document();
    const cBlock *b = doc.theBlockCollection.item(tag);
    const float left = b->shapeLeft(), top = b->shapeTop();
    std::vector<double> moves;
    for (int i = 1; i <= 60; ++i) {
        const double t = threadCpuMs();
        doc.apply(std::make_unique<MoveBlock>(tag, left + float(i), top + float(i % 7), quint64(4242)));
        w.canvas()->viewport()->repaint();
        QCoreApplication::processEvents();
        moves.push_back(threadCpuMs() - t);
    }
    return median(moves);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir tmp;
    const QString path = writeLoops(tmp.filePath(QStringLiteral("loops.brv")), 167);

    frmMain w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "window not exposed\n");
    if (!w.load_FILE(path))
        return 1;
    std::printf("chart: %d blocks\n", w.document().theBlockCollection.Count());

    // 1. Writing the code.
    CodePane &pane = *w.codePane();
    pane.show();
    for (const auto &[language, name] : {std::pair{CodeWriter::Language::Glossa, "ΓΛΩΣΣΑ"},
                                         std::pair{CodeWriter::Language::Pseudocode, "pseudo-code"},
                                         std::pair{CodeWriter::Language::Python, "Python"}}) {
        pane.setLanguage(language);
        std::vector<double> builds;
        for (int k = 0; k < 7; ++k) {
            const double t = threadCpuMs();
            pane.rebuild();
            builds.push_back(threadCpuMs() - t);
        }
        std::printf("write %-12s %6.1f ms (median of 7; %d lines; goal < 150 ms)\n", name, median(builds),
                    pane.view()->blockCount());
    }
    pane.setLanguage(CodeWriter::Language::Glossa);
    if (argc > 1 && QByteArray(argv[1]) == "print")
        std::printf("%s\n", pane.view()->toPlainText().toUtf8().constData());

    // 2. A drag with the pane hidden and shown; the follow timer is kept from firing during the
    // moves and its writes are counted apart (at most one per 150 ms of dragging).
    pane.hide();
    QCoreApplication::processEvents();
    const double hidden = dragMs(w, QStringLiteral("id500"));
    pane.show();
    QCoreApplication::processEvents();
    pane.followTimer().setInterval(1000000);
    const double shown = dragMs(w, QStringLiteral("id500"));
    pane.followTimer().setInterval(CodePane::kFollowMs);
    const double t = threadCpuMs();
    pane.followTimer().start();
    pane.flushFollow();
    const double write = threadCpuMs() - t;
    std::printf("drag move, pane hidden %6.2f ms, pane shown %6.2f ms (goal: the same); "
                "plus one write per %d ms of dragging: %.1f ms\n",
                hidden, shown, CodePane::kFollowMs, write);
    return 0;
}
