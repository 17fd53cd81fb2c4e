// Charts on paper and in PDF: the page plan (one page, turned to the chart's shape, or split at
// 100% with overlaps), the command line's PDF read back with pdftotext and pdfinfo (captions as
// text, Greek included, no pictures), a split chart's pages, and the header switch of the menu's
// export, and white paper.
#include "chartfiles.h"
#include "editorwindow.h"

#include "editor/chartpagelayout.h"
#include "editor/chartscene.h"
#include "editor/printcommands.h"
#include "editor/traceworksheet.h"
#include "editor/worksheetcommand.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

// The output of a poppler tool on a PDF file, empty when it failed.
QString poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

// "Pages:" and "Page size:" of pdfinfo.
QString pdfInfo(const QString &path, const char *field)
{
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String(field)))
            return line.mid(int(qstrlen(field))).trimmed();
    return QString();
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    // Runs brenvo --export-image with neither display nor platform chosen; the exit code.
    int exportFromCommandLine(const QString &chart, const QString &out)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(BRENVO_EXE), {QStringLiteral("--export-image"), chart, out});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is missing: scripts/setup-deps installs it");
    }

    void pagePlan_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("pages");
        // A4 with 10 mm margins at 96 dots per inch: about 718 x 1047.
        QTest::newRow("small, wide: natural size, landscape") << QSizeF(300, 200) << true << 1.0 << 1;
        QTest::newRow("small, tall: portrait") << QSizeF(200, 300) << false << 1.0 << 1;
        QTest::newRow("tall, shrunk to fit") << QSizeF(500, 1500) << false << 1047.0 / 1500 << 1;
        QTest::newRow("wide, shrunk to just above half") << QSizeF(2000, 600) << true << 1047.0 / 2000 << 1;
        QTest::newRow("below half: split at 100%") << QSizeF(3000, 3000) << false << 1.0 << 15;
        QTest::newRow("very wide: landscape pages are fewer") << QSizeF(5000, 700) << true << 1.0 << 5;
    }

    void pagePlan()
    {
        QFETCH(QSizeF, area);
        QFETCH(bool, landscape);
        QFETCH(qreal, scale);
        QFETCH(int, pages);
        const QSizeF portraitRoom(718, 1047);
        const QRectF chart(QPointF(-40, 10), area);
        const ChartPageLayout plan = ChartPageLayout::plan(chart, portraitRoom, portraitRoom.transposed());
        QCOMPARE(plan.orientation() == QPageLayout::Landscape, landscape);
        QVERIFY2(qAbs(plan.scale() - scale) < 1e-9, qPrintable(QString::number(plan.scale())));
        QCOMPARE(int(plan.pages().size()), pages);
        const QSizeF room = landscape ? portraitRoom.transposed() : portraitRoom;
        // The pages cover the whole chart, each within the page's room, neighbours overlapping.
        QRectF covered;
        for (const QRectF &page : plan.pages()) {
            QVERIFY(page.width() * plan.scale() <= room.width() + 1e-6);
            QVERIFY(page.height() * plan.scale() <= room.height() + 1e-6);
            QVERIFY(chart.contains(page));
            covered = covered.isNull() ? page : covered.united(page);
        }
        QCOMPARE(covered, chart);
        if (pages > 1) {
            const QRectF first = plan.pages()[0];
            const QRectF second = plan.pages()[1];
            QCOMPARE(first.right() - second.left(), ChartPageLayout::kOverlap);
        }
    }

    void commandLinePdfHoldsTheCaptionsAsText()
    {
        const QString chart = m_tmp.filePath(QStringLiteral("greek.brv"));
        QVERIFY(writeChartFile(chart, {{"START", 40, 40, {}},
                                       {"ACTION", 40, 120, QStringLiteral("Γεια_σου")},
                                       {"ACTION", 40, 200, QStringLiteral("total")},
                                       {"END", 40, 280, {}}}));
        const QString pdf = m_tmp.filePath(QStringLiteral("greek.pdf"));
        QCOMPARE(exportFromCommandLine(chart, pdf), 0);
        const QString text = pdfText(pdf);
        for (const char *caption : {"Αρχή", "Γεια_σου<-5", "total<-5", "Τέλος"})
            QVERIFY2(text.contains(QString::fromUtf8(caption)), qPrintable(text));
        QCOMPARE(pdfInfo(pdf, "Pages:"), QStringLiteral("1"));
        // Vectors and text only, no picture of the chart.
        const QString images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QCOMPARE(images.trimmed().split(QLatin1Char('\n')).size(), 2); // the list's two title lines
        // The upright chart on an upright page.
        QVERIFY2(pdfInfo(pdf, "Page size:").contains(QLatin1String("595")), qPrintable(pdfInfo(pdf, "Page size:")));
    }

    // Paper stays white: nothing of the canvas's grey on the page, drawn without smoothing so
    // that only the colours painted appear.
    void pagesArePaperWhite()
    {
        const QString chart = m_tmp.filePath(QStringLiteral("paper.brv"));
        QVERIFY(writeChartFile(chart, {{"START", 40, 40, {}}, {"ACTION", 400, 300, {}}, {"END", 40, 500, {}}}));
        const QString pdf = m_tmp.filePath(QStringLiteral("paper.pdf"));
        QCOMPARE(exportFromCommandLine(chart, pdf), 0);
        const QString stem = m_tmp.filePath(QStringLiteral("paper"));
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-aa"), QStringLiteral("no"),
                                                 QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, stem});
        QVERIFY(raster.waitForFinished(30000) && raster.exitCode() == 0);
        const QImage page(stem + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        const QRgb grey = ChartScene::canvasColour().rgb();
        QVERIFY(grey != qRgb(255, 255, 255));
        int greyPixels = 0;
        int whitePixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y) | 0xff000000;
                greyPixels += pixel == (grey | 0xff000000);
                whitePixels += pixel == qRgb(255, 255, 255);
            }
        }
        QCOMPARE(greyPixels, 0);
        QVERIFY(whitePixels > page.width() * page.height() / 2);
    }

    void largeChartIsSplitAcrossPages()
    {
        const QString chart = m_tmp.filePath(QStringLiteral("large.brv"));
        QVERIFY(writeChartFile(chart, {{"START", 40, 40, {}},
                                       {"ACTION", 2600, 40, QStringLiteral("δεξιά")},
                                       {"ACTION", 40, 2600, QStringLiteral("κάτω")},
                                       {"END", 2600, 2600, {}}}));
        const QString pdf = m_tmp.filePath(QStringLiteral("large.pdf"));
        QCOMPARE(exportFromCommandLine(chart, pdf), 0);
        QVERIFY(pdfInfo(pdf, "Pages:").toInt() > 4);
        const QString text = pdfText(pdf);
        for (const char *caption : {"Αρχή", "δεξιά<-5", "κάτω<-5", "Τέλος"})
            QVERIFY2(text.contains(QString::fromUtf8(caption)), qPrintable(text));
    }

    // The worksheet: the chart, then a page with the empty table of its columns (the variables
    // in the order the chart sets them) and the chosen number of numbered rows.
    void worksheetHasTheChartAndAnEmptyTable()
    {
        const QString chart = m_tmp.filePath(QStringLiteral("sheet.brv"));
        QVERIFY(writeChartFile(chart, {{"START", 40, 40, {}},
                                       {"ACTION", 40, 100, QStringLiteral("total")},
                                       {"ACTION", 40, 160, QStringLiteral("count")},
                                       {"ACTION", 40, 220, QStringLiteral("total")},
                                       {"END", 40, 280, {}}}));
        EditorWindow e;
        QVERIFY(e.window.load_FILE(chart));
        QCOMPARE(TraceWorksheet::columns(e.doc()),
                 QStringList({QStringLiteral("Βήμα"), QStringLiteral("Σύμβολο"), QStringLiteral("total"),
                              QStringLiteral("count"), QStringLiteral("x"), QStringLiteral("Συνθήκη"),
                              QStringLiteral("Έξοδος")})); // x: the start block's local, put back at the end
        const QString pdf = m_tmp.filePath(QStringLiteral("sheet.pdf"));
        QString error;
        QVERIFY2(e.window.worksheetCommand()->writePdf(pdf, 12, &error), qPrintable(error));
        QCOMPARE(pdfInfo(pdf, "Pages:"), QStringLiteral("2"));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("total<-5")));
        const QString table = text.mid(text.indexOf(QStringLiteral("Πίνακας τιμών: sheet")));
        for (const QString &title : {QStringLiteral("Βήμα"), QStringLiteral("Σύμβολο"), QStringLiteral("count"),
                                     QStringLiteral("Συνθήκη"), QStringLiteral("Έξοδος"), QStringLiteral("12")})
            QVERIFY2(table.contains(title), qPrintable(title + QStringLiteral(" in ") + table));
        QVERIFY(!table.contains(QStringLiteral("13")));
    }

    void menuExportCarriesTheHeaderWhenAsked()
    {
        const QString chart = m_tmp.filePath(QStringLiteral("headed.brv"));
        QVERIFY(writeChartFile(chart, {{"START", 40, 40, {}}, {"END", 40, 120, {}}}));
        EditorWindow e;
        QVERIFY(e.window.load_FILE(chart));
        PrintCommands *commands = e.window.printCommands();
        QVERIFY(commands->header());
        const QString pdf = m_tmp.filePath(QStringLiteral("headed.pdf"));
        // Through the menu's dialog, its header switch left on.
        EditorWindow::onNextModal(
            [&pdf](QWidget *w) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("chkPrintHeader"))->isChecked());
                // Set rather than typed: typing a path opens the completer's pop-up.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(pdf);
                QTest::keyClick(name, Qt::Key_Return);
            },
            "QFileDialog");
        commands->mnuExportPdf()->trigger();
        QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("headed.brv")), qPrintable(text));
        QVERIFY2(text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Αρχή")));

        // Switched off in the dialog: no header, and it stays off. (The dialog would propose the
        // file written before, selected in its list.)
        QVERIFY(QFile::remove(pdf));
        const QString plain = m_tmp.filePath(QStringLiteral("plain.pdf"));
        EditorWindow::onNextModal(
            [&plain](QWidget *w) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                dialog->findChild<QCheckBox *>(QStringLiteral("chkPrintHeader"))->setChecked(false);
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(plain);
                QTest::keyClick(name, Qt::Key_Return);
            },
            "QFileDialog");
        commands->mnuExportPdf()->trigger();
        QVERIFY(!commands->header());
        text = pdfText(plain);
        QVERIFY(!text.contains(QStringLiteral("headed.brv")));
        QVERIFY(text.contains(QStringLiteral("Τέλος")));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
