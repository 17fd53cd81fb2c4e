// Project files: the exact layout, round trips, the code page, and every way a load can fail.
#include "fixedmeasurer.h"
#include "commands/placeblock.h"
#include "model/actiontable.h"
#include "project/document.h"
#include "project/projectfile.h"
#include "text/codepage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace brenvo;

namespace {

// A number line is the number, this separator and a label. The layout test compares whole texts,
// so its seven spaces, the tab and the space before the arrow all count.
const QString kSep = QStringLiteral("       \t <--");

// Builds project file texts line by line.
struct FileText {
    // One entry per file line, without line ends. Tests overwrite entries by index before calling
    // bytes(): two header lines, 15 per block record, two separator lines, then three per line
    // record. The width of the second block, for example, is at 2 + 15 + 4 = 21.
    QStringList lines;
    FileText &n(const QString &number, const char *label) { lines << number + kSep + QLatin1String(label); return *this; }
    FileText &n(qint64 number, const char *label) { return n(QString::number(number), label); }
    FileText &t(const QString &text) { lines << text; return *this; }
    // A standard block record.
    FileText &block(const QString &tag, const QString &action, int shape = 0, int left = 0, int top = 0,
                    const QString &p1 = QString())
    {
        // The type line is appended first and the tag then slipped in before it, so the record
        // starts with tag, TYPE. C++17 evaluates n() before the arguments of insert(), so size()
        // already counts the type line.
        n(shape, "TYPE").lines.insert(lines.size() - 1, tag);
        n(left, "LEFT").n(top, "TOP").n(70, "WIDTH").n(30, "HEIGHT");
        // Three colour values, two of them under the same label BORDERCOLOR. The exact comparison
        // in writesTheDocumentedLayout expects this repetition from the writer, so the second
        // label must stay as it is.
        n(16777215, "BACKCOLOR").n(0, "BORDERCOLOR").n(0, "BORDERCOLOR");
        // The second and third parameter are written as empty lines rather than left out. This
        // keeps the record at 15 lines and the offsets used by the tests valid: action at 11,
        // parameters at 12 to 14.
        return t(QStringLiteral("-reserved 1-")).t(QStringLiteral("-reserved 2-")).t(action).t(p1).t(QString()).t(QString());
    }
    // These two lines stand once between the last block record and the first line record, also
    // when no line record follows.
    FileText &separators() { return t(QStringLiteral("  ")).t(QStringLiteral("---- LINES ---- from,to ----")); }
    FileText &line(const QString &ends, const QString &caption = QString())
    {
        // A line record takes three lines: the two tags joined by a comma, a reserved line and the
        // caption, which is an empty line when there is none.
        return t(ends).t(QStringLiteral("reserved 1")).t(caption);
    }
    QByteArray bytes(const char *eol = "\r\n") const
    {
        // The last line gets a line end too, as the writer does it. Tests pass "\n" as eol to
        // imitate a file with bare line feeds.
        return CodePage::encode1253(lines.join(QLatin1String(eol)) + QLatin1String(eol));
    }
};

// Member order matters here. The measurer is declared before the document that is given its
// address, so it is destroyed after it, and the spy comes last because it connects to the
// document.
struct Fixture {
    FixedMeasurer measurer;
    Document doc;
    QSignalSpy messages{&doc, &Document::messageRaised};
    explicit Fixture(bool gui = true)
    {
        doc.setMeasurer(&measurer);
        // With gui false the document loads without canvas elements. Lines are then not routed and
        // block captions not made, which lineRecordEndsSplitAtTheFirstComma relies on.
        doc.setLoadGUI(gui);
    }
    QStringList messageTexts() const
    {
        QStringList out;
        // The text is the first argument of messageRaised.
        for (const auto &m : messages)
            out << m.at(0).toString();
        return out;
    }
};

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // QVERIFY leaves with a bare return, which a function with a result cannot use, so a failed
    // write ends the program instead of letting a test run on a partial file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file");
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a comparison with known content fails
    // instead of stopping the test.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// A chart with Greek texts, multi-line parameters, every action code and non-default colours.
void buildRichChart(Document &doc)
{
    int y = 0;
    // One block for each action code, 60 apart downwards. The lines added below need the first
    // three free tags to be id1, id2 and id3.
    for (int i = 0; i < ActionTable::kCodeCount; ++i) {
        const ActionKind kind = ActionTable::kindAt(i);
        // Lefts step by 10.5, which a float holds exactly, so the round trip can compare positions
        // for equality. The shape alternates between 0 for even and 92 for odd indexes.
        cBlock *b = doc.theBlockCollection.AddShape(i % 2 ? 92 : 0, doc.theBlockCollection.getFreeTagID(), 10.5f * i, float(y));
        y += 60;
        b->setShapeWidth(90 + i);
        b->setShapeHeight(40);
        b->setBGColor(0x00C0FFEE & 0xFFFFFF);
        b->setBorderColor(255);
        // The text colour differs from block to block, so a colour read into the wrong block would
        // show up.
        b->setTextColor(65280 + i);
        b->zAction = ActionTable::codeOf(kind);
        b->zParam1 = QStringLiteral("Μεταβλητή_%1").arg(i);
        // Quotes and a line break inside a parameter check that the writer escapes the break.
        // Written raw, it would split the record and shift the lines after it.
        b->zParam2 = QStringLiteral("\"Γειά σου\r\nκόσμε\"");
        // Every third block, at 0, 3, 6 and so on, has an empty third parameter. The others hold
        // two breaks in a row, so an empty line within a text must survive as well.
        b->zParam3 = (i % 3 == 0) ? QString() : QStringLiteral("ά|έ|ή|\r\n\r\nτέλος");
        // The block record has no caption line, so a loaded block gets its caption from the
        // loader. Making it here the same way lets the round trip compare captions.
        b->setCaptionToAction();
    }
    // Negative, fractional coordinates, again exact as floats. The explicit tag id99 lies well
    // away from the low tags the lines refer to.
    cBlock *neg = doc.theBlockCollection.AddShape(3, QStringLiteral("id99"), -40.25f, -7.5f);
    neg->zAction = QStringLiteral("INTERSECTION");
    Line_Collection &lines = doc.theLineCollection;
    lines.AddLine(QStringLiteral("id1"), QStringLiteral("id2"), QString());
    lines.AddLine(QStringLiteral("id2"), QStringLiteral("id3"), QStringLiteral("Ναι"));
    lines.AddLine(QStringLiteral("id2"), QStringLiteral("id99"), QStringLiteral("Όχι"));
    // A caption that is neither "Ναι" nor "Όχι", on a line leading back to the first block. It is
    // the fourth line, which the round trip reads back.
    lines.AddLine(QStringLiteral("id99"), QStringLiteral("id1"), QStringLiteral("ελεύθερο κείμενο"));
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDocumentedLayout()
    {
        Fixture f;
        // Only position, shape, action and caption are set. The expected text therefore also pins
        // what AddShape gives by default: 70 by 30, white background and zero for the other two
        // colours.
        cBlock *a = f.doc.theBlockCollection.AddShape(2, QStringLiteral("id1"), 100, 50);
        a->zAction = QStringLiteral("START");
        a->setCaptionToAction();
        cBlock *b = f.doc.theBlockCollection.AddShape(2, QStringLiteral("id2"), 100, 150);
        b->zAction = QStringLiteral("STOP");
        b->setCaptionToAction();
        f.doc.theLineCollection.AddLine(QStringLiteral("id1"), QStringLiteral("id2"), QString());

        FileText expected;
        expected.n(2, "SHAPES").n(1, "LINES");
        expected.block(QStringLiteral("id1"), QStringLiteral("START"), 2, 100, 50);
        expected.block(QStringLiteral("id2"), QStringLiteral("STOP"), 2, 100, 150);
        expected.separators().line(QStringLiteral("id1,id2"));
        // Guards the helper itself: 2 header lines + 2 blocks of 15 + 2 separators + 3 for the one
        // line record = 37.
        QCOMPARE(expected.lines.size(), 37);
        // Compared as text before any encoding, so a difference here comes from the layout and not
        // from the code page.
        QCOMPARE(ProjectFile::serialize(f.doc), expected.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void roundTripGivesIdenticalBytes()
    {
        QTemporaryDir dir;
        Fixture f;
        buildRichChart(f.doc);
        const QString first = dir.filePath(QStringLiteral("first.brv"));
        const QString second = dir.filePath(QStringLiteral("second.brv"));
        QVERIFY(ProjectFile::save_FILE(f.doc, first));
        // A successful save clears the modified flag. The load into the second document must leave
        // it clear as well.
        QVERIFY(!f.doc.bModified());

        Fixture g;
        QVERIFY(ProjectFile::load_FILE(g.doc, first));
        QVERIFY(g.messages.isEmpty());
        QVERIFY(ProjectFile::save_FILE(g.doc, second));
        // Saving what was just loaded must give the same bytes, which catches values that change
        // in formatting or rounding even where the field checks below would pass.
        QCOMPARE(readFile(second), readFile(first));
        // Only the code page's letters: the classic single-byte form, not UTF-8.
        QVERIFY(!readFile(first).startsWith("\xEF\xBB\xBF"));

        QCOMPARE(g.doc.theBlockCollection.Count(), f.doc.theBlockCollection.Count());
        // Blocks and lines are counted from 1, so the loop runs up to and including Count().
        for (int i = 1; i <= f.doc.theBlockCollection.Count(); ++i) {
            const cBlock *x = f.doc.theBlockCollection.item(i);
            const cBlock *y = g.doc.theBlockCollection.item(i);
            QCOMPARE(y->TagID(), x->TagID());
            QCOMPARE(y->zAction, x->zAction);
            QCOMPARE(y->zParam2, x->zParam2);
            QCOMPARE(y->zParam3, x->zParam3);
            QCOMPARE(y->Shape(), x->Shape());
            QCOMPARE(y->shapeLeft(), x->shapeLeft());
            QCOMPARE(y->shapeTop(), x->shapeTop());
            QCOMPARE(y->shapeWidth(), x->shapeWidth());
            QCOMPARE(y->TextColor(), x->TextColor());
            QCOMPARE(y->BGColor(), x->BGColor());
            QCOMPARE(y->BorderColor(), x->BorderColor());
            QCOMPARE(y->sCaption(), x->sCaption());
        }
        QCOMPARE(g.doc.theLineCollection.Count(), 4);
        QCOMPARE(g.doc.theLineCollection.item(4)->sCaption(), QStringLiteral("ελεύθερο κείμενο"));
        QVERIFY(!g.doc.bModified());
    }

    void textsOutsideTheCodePageAreKeptAsUtf8()
    {
        QTemporaryDir dir;
        Fixture f;
        cBlock *b = f.doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 0, 0);
        b->zAction = QStringLiteral("OUTPUT");
        // Cyrillic and an emoji beside Greek: windows-1253 can hold only the Greek part, so the
        // whole file has to switch to UTF-8 rather than lose the rest.
        b->zParam1 = QStringLiteral("Привет 😀 Γειά");
        const QString path = dir.filePath(QStringLiteral("utf8.brv"));
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        // The mark at the start tells a later load that the file is UTF-8 without having to guess
        // from its bytes.
        QVERIFY(readFile(path).startsWith("\xEF\xBB\xBF"));
        Fixture g;
        QVERIFY(ProjectFile::load_FILE(g.doc, path));
        QCOMPARE(g.doc.theBlockCollection.item(1)->zParam1, b->zParam1);
    }

    // A chart with Greek texts and line captions however a text editor may have saved it: read
    // right (no link errors from mangled "Ναι"/"Όχι"), UTF-8 without the mark told apart, and
    // saved again in the program's own encoding.
    void encodingsOfAChart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // True only for UTF-8 recognised by its bytes alone. A file that carries the mark is not
        // reported.
        QTest::addColumn<bool>("unmarked");
        Fixture f;
        buildRichChart(f.doc);
        const QString text = ProjectFile::serialize(f.doc);
        QTest::newRow("windows-1253") << CodePage::encode1253(text) << false;
        QTest::newRow("UTF-8 with the mark") << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << false;
        QTest::newRow("UTF-8 without the mark") << text.toUtf8() << true;
        // Replacing the breaks touches only the ends of file lines, because breaks inside
        // parameters are already written as the escape.
        QTest::newRow("UTF-8 without the mark, LF line ends")
            << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8() << true;
    }

    void encodingsOfAChart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unmarked);
        QTemporaryDir dir;
        Fixture original;
        buildRichChart(original.doc);
        // The Greek file name sends a path with non-Latin letters through loading and saving too.
        const QString path = writeFile(dir, QStringLiteral("κείμενο.brv"), bytes);
        Fixture f;
        // Starts as the opposite of the expected answer, so the comparison fails unless the load
        // writes the flag in both cases.
        bool unmarkedUtf8 = !unmarked;
        QVERIFY(ProjectFile::load_FILE(f.doc, path, &unmarkedUtf8));
        QCOMPARE(unmarkedUtf8, unmarked);
        QCOMPARE(f.doc.theBlockCollection.Count(), original.doc.theBlockCollection.Count());
        for (int i = 1; i <= original.doc.theBlockCollection.Count(); ++i) {
            QCOMPARE(f.doc.theBlockCollection.item(i)->zParam1, original.doc.theBlockCollection.item(i)->zParam1);
            QCOMPARE(f.doc.theBlockCollection.item(i)->zParam3, original.doc.theBlockCollection.item(i)->zParam3);
        }
        QCOMPARE(f.doc.theLineCollection.item(2)->sCaption(), QStringLiteral("Ναι"));
        QCOMPARE(f.messageTexts(), QStringList());
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        // Whatever encoding came in, the chart goes out in windows-1253 with CR LF, over the same
        // file.
        QCOMPARE(readFile(path), CodePage::encode1253(ProjectFile::serialize(original.doc)));
    }

    // Only valid UTF-8 is taken for UTF-8: classic bytes that merely look like it in places stay
    // windows-1253.
    void codePageTextIsNotTakenForUtf8()
    {
        // Starts as true so that the first check proves the decoder clears it.
        bool unmarked = true;
        // In windows-1253 these two letters are the bytes C2 A2, which form one valid UTF-8
        // character. The next word starts with C3 E5, which no UTF-8 text contains, so the text as
        // a whole is rejected as UTF-8.
        const QString greek = QStringLiteral("ΒΆ Γειά σου κόσμε");  // "ΒΆ" alone would be valid UTF-8
        QCOMPARE(CodePage::decodeProjectFile(CodePage::encode1253(greek), &unmarked), greek);
        QVERIFY(!unmarked);
        // Plain ASCII is the same in both encodings and is not reported as unmarked UTF-8.
        QCOMPARE(CodePage::decodeProjectFile(QByteArray("plain ascii"), &unmarked), QStringLiteral("plain ascii"));
        QVERIFY(!unmarked);
        QCOMPARE(CodePage::decodeProjectFile(QStringLiteral("ΒΆ").toUtf8(), &unmarked), QStringLiteral("ΒΆ"));
        QVERIFY(unmarked);
    }

    void lineBreaksOfAnyKindAreEscaped()
    {
        Fixture f;
        cBlock *b = f.doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 0, 0);
        b->zAction = QStringLiteral("OUTPUT");
        // CR LF, a lone LF and a lone CR. Each must give one escape, so the CR LF pair may not
        // turn into two.
        b->zParam1 = QStringLiteral("a\r\nb\nc\rd");
        const QStringList lines = ProjectFile::serialize(f.doc).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(2 + 12), QStringLiteral("a[\\n]b[\\n]c[\\n]d"));
        // Header, one block and the separators, plus the empty piece that split() leaves after the
        // final line end.
        QCOMPARE(lines.size(), 2 + 15 + 2 + 1);
    }

    void readerAcceptsItsVariants()
    {
        QTemporaryDir dir;
        FileText text;
        // The label is in small letters here: the signature check must ignore case.
        text.t(QStringLiteral("2") + kSep + QStringLiteral("shapes")).n(1, "LINES");
        text.block(QStringLiteral("id1"), QStringLiteral("STOP"), 91, 0, 0, QStringLiteral("one[\\N]two[\\n]three"));
        text.block(QStringLiteral("id2"), QStringLiteral("STOP"), 2, 0, 100);
        text.lines[2 + 4] = QStringLiteral("70.5") + kSep + QStringLiteral("WIDTH");  // halves go to even
        // The two widths together tell the rounding apart. 70.5 gives 70 and 71.5 gives 72, while
        // rounding halves up would give 71 for the first.
        text.lines[2 + 15 + 4] = QStringLiteral("71.5") + kSep + QStringLiteral("WIDTH");
        // A left is a float and keeps its fraction, unlike width and height, which are whole
        // numbers.
        text.lines[2 + 2] = QStringLiteral("12.75") + kSep + QStringLiteral("LEFT");
        // This is the height line of the first block. Text without a number reads as 0 and does
        // not fail the load.
        text.lines[2 + 5] = QStringLiteral("not a number");
        text.separators().line(QStringLiteral("id1,id2"));
        text.t(QStringLiteral("anything after the last record is ignored"));
        for (const char *eol : {"\r\n", "\n"}) {
            const QString path = writeFile(dir, QStringLiteral("v.brv"), text.bytes(eol));
            Fixture f;
            QVERIFY2(ProjectFile::load_FILE(f.doc, path), qPrintable(f.messageTexts().join('|')));
            const cBlock *b1 = f.doc.theBlockCollection.item(1);
            QCOMPARE(b1->zParam1, QStringLiteral("one\r\ntwo\r\nthree"));
            QCOMPARE(b1->shapeWidth(), 70);
            QCOMPARE(b1->shapeHeight(), 0);
            QCOMPARE(b1->shapeLeft(), 12.75f);
            QCOMPARE(f.doc.theBlockCollection.item(2)->shapeWidth(), 72);
            QCOMPARE(f.doc.sCurrentFile(), path);
            QCOMPARE(f.doc.sBaseFolder(), dir.path() + QLatin1Char('/'));
            QCOMPARE(f.doc.windowCaption(), QStringLiteral("v.brv - Brenvo "));
            QVERIFY(!f.doc.bModified());
        }
    }

    void lineRecordEndsSplitAtTheFirstComma()
    {
        QTemporaryDir dir;
        FileText text;
        text.n(1, "SHAPES").n(2, "LINES").block(QStringLiteral("id1"), QStringLiteral("START"));
        // The first record has an empty source. The second splits into "id1" and "id2,x", as only
        // the first comma separates.
        text.separators().line(QStringLiteral(",id2")).line(QStringLiteral("id1,id2,x"), QStringLiteral("Ναι"));
        const QString path = writeFile(dir, QStringLiteral("c.brv"), text.bytes());

        // Without canvas elements the odd target is kept as read; the empty source is refused.
        Fixture off(false);
        QVERIFY(ProjectFile::load_FILE(off.doc, path));
        // The refused line raises a message but does not stop the load, which goes on to the next
        // record and succeeds.
        QCOMPARE(off.messageTexts(), QStringList{QStringLiteral("Cannot make a link!!!!")});
        QCOMPARE(off.doc.theLineCollection.Count(), 1);
        QCOMPARE(off.doc.theLineCollection.item(1)->sTo(), QStringLiteral("id2,x"));
        QCOMPARE(off.doc.theLineCollection.item(1)->sCaption(), QStringLiteral("Ναι"));
        QCOMPARE(off.doc.theBlockCollection.item(1)->sCaption(), QString());

        // With them the line cannot be routed and the load fails.
        Fixture on;
        QVERIFY(!ProjectFile::load_FILE(on.doc, path));
        // One message for the refused line with the empty source, then one for the load that
        // failed on the second line.
        QCOMPARE(on.messages.count(), 2);
        QVERIFY(on.messageTexts().at(1).startsWith(QStringLiteral("Πρόβλημα στο άνοιγμα: ") + path + QStringLiteral("\r\n")));
        // The block read before the failure stays, but the document takes no file name from a file
        // that did not load.
        QCOMPARE(on.doc.theBlockCollection.Count(), 1);
        QCOMPARE(on.doc.sCurrentFile(), QString());
    }

    void failuresReportAndKeepWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("notProjectFile");
        QTest::addColumn<int>("blocksLeft");
        QTest::addColumn<int>("linesLeft");

        FileText good;
        good.n(2, "SHAPES").n(1, "LINES");
        good.block(QStringLiteral("id1"), QStringLiteral("START"), 2, 0, 0);
        good.block(QStringLiteral("id2"), QStringLiteral("STOP"), 2, 0, 100);
        good.separators().line(QStringLiteral("id1,id2"));

        FileText truncated = good;
        // Cuts the second block after its first colour line. The block is in the collection by
        // then, so two blocks are left.
        truncated.lines = truncated.lines.mid(0, 2 + 15 + 7);
        FileText noComma = good;
        noComma.lines[2 + 30 + 2] = QStringLiteral("id1 id2");
        FileText repeatedTag = good;
        // Tags are compared without regard to case, so ID1 collides with id1 and the second block
        // is refused.
        repeatedTag.lines[2 + 15] = QStringLiteral("ID1");
        FileText tooLarge = good;
        tooLarge.lines[2 + 15 + 4] = QStringLiteral("70000") + kSep + QStringLiteral("WIDTH");
        FileText hugeColour = good;
        // 4294967296 is 2 to the power of 32, one more than 32 unsigned bits hold.
        hugeColour.lines[2 + 6] = QStringLiteral("4294967296") + kSep + QStringLiteral("BACKCOLOR");
        FileText missingTarget = good;
        // No block has the tag id7. The line is already in the collection when the missing block
        // is noticed, hence one line left in the table.
        missingTarget.lines[2 + 30 + 2] = QStringLiteral("id1,id7");
        FileText noSignature = good;
        noSignature.lines[0] = QStringLiteral("2") + kSep + QStringLiteral("BLOCKS");

        QByteArray binary;
        // 7919 is odd, so each run of 256 steps goes through all 256 byte values once. The content
        // is binary yet the same at every run.
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 7919) % 256));

        // An empty file counts as a problem while opening, not as a file of another program.
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0;
        QTest::newRow("ends inside a block record") << truncated.bytes() << false << 2 << 0;
        QTest::newRow("line record without comma") << noComma.bytes() << false << 2 << 0;
        QTest::newRow("tag repeated in other case") << repeatedTag.bytes() << false << 1 << 0;
        QTest::newRow("width too large") << tooLarge.bytes() << false << 2 << 0;
        QTest::newRow("colour too large") << hugeColour.bytes() << false << 1 << 0;
        QTest::newRow("line to a missing block") << missingTarget.bytes() << false << 2 << 1;
        QTest::newRow("no signature") << noSignature.bytes() << true << 0 << 0;
        QTest::newRow("binary file") << binary << true << 0 << 0;
    }

    void failuresReportAndKeepWhatWasRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, notProjectFile);
        QFETCH(int, blocksLeft);
        QFETCH(int, linesLeft);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("bad.brv"), bytes);
        Fixture f;
        // A previous chart with a name, a caption and unsaved changes, so that the checks at the
        // end can tell clearing from never having been set.
        cBlock *old = f.doc.theBlockCollection.AddShape(0, QStringLiteral("old"), 0, 0);
        old->zAction = QStringLiteral("STOP");
        f.doc.setCurrentFile(QStringLiteral("/somewhere/old.brv"));
        f.doc.setWindowCaption(QStringLiteral("old.brv - Brenvo "));
        f.doc.setModified(true);

        QVERIFY(!ProjectFile::load_FILE(f.doc, path));
        QCOMPARE(f.messages.count(), 1);
        const QString message = f.messageTexts().first();
        if (notProjectFile) {
            QCOMPARE(message, QStringLiteral("Δεν είναι αρχείο του συγκεκριμένου προγράμματος!"));
        } else {
            const QString head = QStringLiteral("Πρόβλημα στο άνοιγμα: ") + path + QStringLiteral("\r\n");
            // The path must be followed by a reason. The head alone is not enough.
            QVERIFY2(message.startsWith(head) && message.size() > head.size(), qPrintable(message));
        }
        QCOMPARE(f.doc.theBlockCollection.Count(), blocksLeft);
        QCOMPARE(f.doc.theLineCollection.Count(), linesLeft);
        // The previous chart is gone even when the signature was wrong and nothing was read, so a
        // failed load does not bring it back.
        QVERIFY(!f.doc.theBlockCollection.item(QStringLiteral("old")));
        QCOMPARE(f.doc.sCurrentFile(), QString());
        QCOMPARE(f.doc.windowCaption(), QStringLiteral("Brenvo "));
        QVERIFY(!f.doc.bModified());
    }

    void missingFileChangesNothing()
    {
        Fixture f;
        f.doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 0, 0);
        f.doc.setCurrentFile(QStringLiteral("/x/y.brv"));
        f.doc.setWindowCaption(QStringLiteral("y.brv - Brenvo "));
        f.doc.setModified(true);
        // A path that does not exist is refused before the document is touched, and without a
        // message. This differs from a bad file, which clears the chart and reports.
        QVERIFY(!ProjectFile::load_FILE(f.doc, QStringLiteral("/no/such/file.brv")));
        QCOMPARE(f.doc.theBlockCollection.Count(), 1);
        QCOMPARE(f.doc.sCurrentFile(), QStringLiteral("/x/y.brv"));
        QCOMPARE(f.doc.windowCaption(), QStringLiteral("y.brv - Brenvo "));
        QVERIFY(f.doc.bModified());
        QVERIFY(f.messages.isEmpty());
    }

    void folderIsNotReadAsAFile()
    {
        QTemporaryDir dir;
        Fixture f;
        QVERIFY(!ProjectFile::load_FILE(f.doc, dir.path()));
        // A folder exists, so unlike a missing path it gets the message about opening.
        QCOMPARE(f.messages.count(), 1);
        QVERIFY(f.messageTexts().first().startsWith(QStringLiteral("Πρόβλημα στο άνοιγμα: ")));
    }

    void failedSaveKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        Fixture f;
        cBlock *b = f.doc.theBlockCollection.AddShape(0, QStringLiteral("id1"), 0, 0);
        b->zAction = QStringLiteral("START");
        const QString path = dir.filePath(QStringLiteral("keep.brv"));
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        const QByteArray good = readFile(path);

        // Grow the chart beyond what the file size limit lets the save write.
        for (int i = 2; i < 200; ++i)
            QVERIFY(f.doc.apply(std::make_unique<PlaceBlock>(QStringLiteral("END"), QStringLiteral("id%1").arg(i), 0, 0)));
        QVERIFY(f.doc.bModified());
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // Writing past the limit sends SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error the save can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // The one-block file would still fit, 199 blocks do not. Only the soft limit is lowered,
        // so it can be raised again afterwards without privileges.
        small.rlim_cur = rlim_t(good.size() + 100);
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        const bool saved = ProjectFile::save_FILE(f.doc, path, &error);
        // Limit and handler are put back before the first check, because a failing QVERIFY returns
        // at once and would leave them in place for the following tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), good);
        QVERIFY(f.doc.bModified());
        // Nothing half-written may remain beside the kept file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.brv")});

        QVERIFY(!ProjectFile::save_FILE(f.doc, dir.filePath(QStringLiteral("no/such/folder.brv")), &error));
        QVERIFY(f.doc.bModified());
    }

    void tenThousandBlocksLoad()
    {
        QTemporaryDir dir;
        Fixture f;
        for (int i = 1; i <= 10000; ++i) {
            // Rows of a hundred blocks: block 250 stands at left 5000, top 120.
            cBlock *b = f.doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(i), float(i % 100) * 100, float(i / 100) * 60);
            b->zAction = QStringLiteral("DEFINITION");
            b->zParam1 = QStringLiteral("x");
            b->zParam2 = QString::number(i);
            // Links each block to the one before it, which gives 9999 lines for 10000 blocks.
            if (i > 1)
                f.doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(i - 1), QStringLiteral("id%1").arg(i), QString());
        }
        const QString path = dir.filePath(QStringLiteral("big.brv"));
        QVERIFY(ProjectFile::save_FILE(f.doc, path));
        Fixture g;
        QVERIFY(ProjectFile::load_FILE(g.doc, path));
        QCOMPARE(g.doc.theBlockCollection.Count(), 10000);
        QCOMPARE(g.doc.theLineCollection.Count(), 9999);
    }
};

// Runs with a core application only, so the document and the file code must work here without
// widgets. The class is declared in a .cpp file, hence the moc include that follows.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
