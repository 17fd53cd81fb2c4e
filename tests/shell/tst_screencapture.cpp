// Screen capture: the file name rules and a capture of the main window under the offscreen platform.
#include "editor/frmmain.h"
#include "services/screencapture.h"
#include "text/codepage.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

// The name rules are checked on fixed input, the capture itself on a real main window. Both
// capture tests write into the same temporary folder.
class TestScreenCapture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Qt takes its temporary folder from TMPDIR on Unix, so this must be set before the first
        // capture; the pictures then land in m_tmp and vanish with it.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void captureName_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        // Machine name, date and time in the US short form: 3/4/26 and 5:06:07 AM, with slashes
        // and colons turned into underscores.
        const QString stamp = QStringLiteral("_pc_3_4_26_5_06_07 AM");
        QTest::newRow("untitled") << QStringLiteral("Brenvo ") << QStringLiteral("Brenvo ") + stamp;
        QTest::newRow("chart") << QStringLiteral("a.brv - Brenvo ") << QStringLiteral("a.brv - Brenvo ") + stamp;
        // The bare form name is replaced as a whole, and without the blank that ends the real
        // caption.
        QTest::newRow("bare form name") << QStringLiteral("frmMain") << QStringLiteral("Brenvo") + stamp;
        // Each of the ten characters between the letters, the tab included, becomes one
        // underscore.
        QTest::newRow("unfit characters") << QStringLiteral("a/b\\c:d*e?f\"g<h>i|j\tk.brv")
                                          << QStringLiteral("a_b_c_d_e_f_g_h_i_j_k.brv") + stamp;
        QTest::newRow("greek kept") << QStringLiteral("δοκιμή.brv - Brenvo ")
                                    << QStringLiteral("δοκιμή.brv - Brenvo ") + stamp;
    }

    void captureName()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(ScreenCapture::captureName(caption, QStringLiteral("pc"), at,
                                            QLocale(QLocale::English, QLocale::UnitedStates)),
                 expected);
    }

    void snapshotSavesTheWindowAreaAndLogs()
    {
        frmMain window;
        window.resize(400, 300);
        window.show();
        // The window has to be on screen before its area can be captured.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = ScreenCapture::saveSnapshot(window, window.runLog());
        QVERIFY(!path.isEmpty());
        QVERIFY(path.startsWith(m_tmp.path() + QLatin1Char('/') + QStringLiteral("Brenvo _")));
        QVERIFY(path.endsWith(QStringLiteral(".bmp")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));
        file.close();
        const QImage saved(path);
        // The picture includes the window frame, so it is compared with the frame size and not
        // with the 400 by 300 set above.
        QCOMPARE(saved.size(), window.frameGeometry().size());
        QCOMPARE(QGuiApplication::clipboard()->image().size(), saved.size());

        QFile log(window.runLog().filePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log is stored in code page 1253 and must be decoded before Greek text can be found
        // in it.
        QVERIFY(CodePage::decode1253(log.readAll()).contains(QStringLiteral("-Καταγραφή στιγμιοτύπου\r\n")));
    }

    void f11TriggersTheCapture()
    {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDir tmp(m_tmp.path());
        // Pictures left by the previous test would spoil the count below.
        for (const QString &old : tmp.entryList({QStringLiteral("*.bmp")}))
            QVERIFY(tmp.remove(old));
        QTest::keyClick(&window, Qt::Key_F11);
        // Counted directly after the key press, so the capture must be finished while the key is
        // handled.
        QCOMPARE(tmp.entryList({QStringLiteral("*.bmp")}).size(), 1);
    }
};

QTEST_MAIN(TestScreenCapture)
#include "tst_screencapture.moc"
