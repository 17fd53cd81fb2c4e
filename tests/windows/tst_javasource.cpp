// The Java source made from a window definition: the exact text against an expected file, the
// spelled-out cases, names and texts made valid Java, and a compile with javac where one exists.
#include "project/fileerrortext.h"
#include "windows/javasourcewriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace brenvo;

// Checks the Java text that JavaSourceWriter makes from a window's size text and its object
// records. The methods ending in _data fill tables whose rows their partner methods fetch one at a
// time, while the others hold a single case. The text is compared with a file or searched for
// fragments, and another test writes it to a temporary folder and hands it to javac. Positions and
// sizes go in at 15 units to the pixel, so a width of 1245 becomes 83.
class tst_JavaSource : public QObject
{
    Q_OBJECT
private slots:
    void matchesExpectedFile();
    void lines_data();
    void lines();
    void identifiers_data();
    void identifiers();
    void stringContents();
    void compilesWithJavac_data();
    void compilesWithJavac();
    void unwritableFileReported();
};

namespace {

// A record is nine fields, each closed by a bar: type, name, text, x, y, width, height and two
// function names. The button's ninth field is empty, hence the two bars after onOK.
const QString kObjects = QStringLiteral(
    "BUTTON|Button1|OK|150|150|1245|480|onOK||TAREA|TextArea1|text area|1950|1380|1590|660|||"
    "PIC|Picture1||2580|240|1020|945|||TBOX|TextBox1|text box|450|1290|1305|360|||");

} // namespace

void tst_JavaSource::matchesExpectedFile()
{
    QFile f(QStringLiteral(BRENVO_TEST_DATA "/GuiTest.java.expected"));
    // Opened without the Text flag, so a carriage return before a line feed survives on every
    // platform and can match the generated line ends.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString expected = QString::fromLatin1(f.readAll());
    const QString got = JavaSourceWriter::generate(QStringLiteral("4365|3585|"), kObjects, 15.0, 30.0);
    QCOMPARE(got, expected);
}

void tst_JavaSource::lines_data()
{
    QTest::addColumn<QString>("objects");
    QTest::addColumn<double>("extra");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // 150/15 = 10, 1245/15 = 83 and 480/15 = 32 give the reshape line, 4365/15 = 291 and 3585/15 =
    // 239 the frame size. The line breaks around a fragment make it match a whole line, not part
    // of a longer one.
    QTest::newRow("one button") << "BUTTON|Button1|OK|150|150|1245|480|||" << 0.0
                                << QStringList{"\r\nJButton Button1;\r\n", "\r\nButton1.reshape(10,10,83,32);\r\n",
                                               "\r\nsetSize(291,239);\r\n"}
                                << QStringList{};
    // The extra pixels go to the height alone: 239 + 23 = 262.
    QTest::newRow("frame height with caption") << "" << 23.0 << QStringList{"\r\nsetSize(291,262);\r\n"} << QStringList{};
    QTest::newRow("text boxes and pictures only")
        << "TBOX|t|x|0|0|0|0|||PIC|p||0|0|0|0|||" << 0.0
        << QStringList{"  Object src=e.getSource();\r\n}\r\n"}
        << QStringList{"JButton", "JTextField", "reshape", "if (src"};
}

void tst_JavaSource::lines()
{
    QFETCH(QString, objects);
    QFETCH(double, extra);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString src = JavaSourceWriter::generate(QStringLiteral("4365|3585|"), objects, 15.0, extra);
    for (const QString &p : present)
        QVERIFY2(src.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!src.contains(a), qPrintable(a));
}

void tst_JavaSource::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("valid kept") << "Button1" << "Button1";
    QTest::newRow("blank") << "my button" << "my_button";
    QTest::newRow("leading digit") << "1st" << "_1st";
    QTest::newRow("keyword") << "class" << "class_";
    QTest::newRow("template local") << "pMain" << "pMain_";
    QTest::newRow("empty") << "" << "_control";
    QTest::newRow("underscore alone (a keyword)") << "_" << "_control";
    QTest::newRow("type the class names") << "System" << "System_";
    QTest::newRow("type of the look and feel") << "UIManager" << "UIManager_";
    QTest::newRow("over-long") << QString(70000, QLatin1Char('a')) << QString(240, QLatin1Char('a'));
    // A Greek letter becomes an escape of six characters, and 237 + 6 = 243 exceeds the limit of
    // 240, so the letter is dropped whole. Half an escape would not be valid Java.
    QTest::newRow("over-long, cut before an escape")
        << QString(237, QLatin1Char('a')) + QStringLiteral("ΑΒ") << QString(237, QLatin1Char('a'));
    QTest::newRow("greek letters escaped") << "Κουμπί" << "\\u039a\\u03bf\\u03c5\\u03bc\\u03c0\\u03af";
    QTest::newRow("punctuation") << "a-b.c\"d" << "a_b_c_d";
}

void tst_JavaSource::identifiers()
{
    QFETCH(QString, name);
    QTEST(JavaSourceWriter::javaIdentifier(name), "identifier");
}

void tst_JavaSource::stringContents()
{
    // A backslash left single would join the character after it into another escape, so it is
    // doubled just as the quotes are escaped.
    QCOMPARE(JavaSourceWriter::javaStringContents(QStringLiteral("say \"hi\"\\\r\nΑ")),
             QStringLiteral("say \\\"hi\\\"\\\\\\r\\n\\u0391"));
}

void tst_JavaSource::compilesWithJavac_data()
{
    QTest::addColumn<QString>("objects");
    QTest::newRow("ordinary") << kObjects;
    QTest::newRow("awkward names and texts")
        << QStringLiteral("BUTTON|Κουμπί 1|Πάτα \"εδώ\" \\ \\u0022|0|0|1245|480|||BUTTON|class|a\r\nb|0|0|0|0|||"
                          "TAREA|Κουμπί_1|x|0|0|0|0|||BUTTON|e|e|0|0|0|0|||BUTTON|src|x|0|0|0|0|||"
                          "BUTTON|L|x|0|0|0|0|||BUTTON|pMain|x|0|0|0|0|||BUTTON|9|x|0|0|0|0|||");
    // Names the generated class itself uses as types, the empty name twice, "_" and names
    // far too long for a class file, which must all still give distinct identifiers.
    const QString longGreek = QString(40000, QChar(0x03A9));
    // System gains an underscore and so meets the text area already called System_. The two Greek
    // names differ only in a final x, so a cut to 240 characters, 40 escapes of six, makes them
    // equal too.
    QTest::newRow("clashing, empty and over-long names")
        << QStringLiteral("BUTTON|System|x|0|0|0|0|||BUTTON|UIManager|x|0|0|0|0|||TAREA|System_|x|0|0|0|0|||"
                          "BUTTON||x|0|0|0|0|||BUTTON||y|0|0|0|0|||BUTTON|_|x|0|0|0|0|||BUTTON|JButton|x|0|0|0|0|||"
                          "TAREA|String|x|0|0|0|0|||BUTTON|WindowAdapter|x|0|0|0|0|||BUTTON|Exception|x|0|0|0|0|||")
               + QStringLiteral("BUTTON|") + longGreek + QStringLiteral("|x|0|0|0|0|||BUTTON|") + longGreek
               + QStringLiteral("x|x|0|0|0|0|||TAREA|") + QString(70000, QLatin1Char('b')) + QStringLiteral("|x|0|0|0|0|||");
    QTest::newRow("no objects") << QString();
}

void tst_JavaSource::compilesWithJavac()
{
    QFETCH(QString, objects);
    const QString javac = QStandardPaths::findExecutable(QStringLiteral("javac"));
    if (javac.isEmpty())
        QSKIP("javac is not installed: the generated source was not compiled");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(JavaSourceWriter::fileName());
    QString error;
    QVERIFY(JavaSourceWriter::writeFile(path, JavaSourceWriter::generate(QStringLiteral("4365|3585|"), objects, 15.0, 0.0),
                                        &error));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(javac, {QStringLiteral("-nowarn"),
                    QStringLiteral("-Xlint:none"), JavaSourceWriter::fileName()});
    // Blocks for up to 180 seconds and needs no event loop. The exit code means something only
    // once the process has ended.
    QVERIFY(p.waitForFinished(180000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("GuiTest.class"))));
}

void tst_JavaSource::unwritableFileReported()
{
    QString error;
    // The missing folder makes opening fail with ENOENT; writeFile must then return false and fill
    // in the error text.
    QVERIFY(!JavaSourceWriter::writeFile(QStringLiteral("/nonexistent-folder/GuiTest.java"), QStringLiteral("x"), &error));
    // In the interface's language, not Qt's English.
    QCOMPARE(error, FileErrorText::forErrno(ENOENT));
}

QTEST_APPLESS_MAIN(tst_JavaSource)
#include "tst_javasource.moc"
