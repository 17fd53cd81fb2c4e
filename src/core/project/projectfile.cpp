// Project file reader and writer.
#include "project/projectfile.h"

#include "project/chartcache.h"

#include "model/block_collection.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/fileerrortext.h"
#include "project/pathutil.h"
#include "project/safefile.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cfloat>
#include <cmath>

namespace brenvo {

namespace {

// CR LF ends each line serialize() writes, and is also what unescape() puts back for a break
// inside a parameter.
const QString kCrLf = QStringLiteral("\r\n");
// Four characters in the file: an opening bracket, one backslash, the letter n and a closing
// bracket.
const QString kEscape = QStringLiteral("[\\n]");

// A load failure with the system's description of it.
struct LoadError {
    QString description;
};

// The lines of a decoded file; CR LF and a lone LF both end a line.
class LineReader
{
public:
    // Only a reference to the text is kept, so the string must outlive the reader.
    explicit LineReader(const QString &text)
        : m_text(text)
    {
    }

    // The next line without its end; throws LoadError past the last line.
    QString next()
    {
        // A final line break opens no further line: "a\n" gives "a" and the next call throws.
        // After a last line without a break m_pos is one past the size, hence >= and not ==.
        if (m_pos >= m_text.size())
            throw LoadError{QStringLiteral("Γραμμή %1: το αρχείο τελείωσε πριν από το τέλος του διαγράμματος.")
                                .arg(m_lineNo + 1)};
        int end = m_text.indexOf(QLatin1Char('\n'), m_pos);
        if (end < 0)
            end = m_text.size();
        int len = end - m_pos;
        // Only one CR directly before the break is dropped; a CR elsewhere stays part of the line.
        if (len > 0 && m_text.at(end - 1) == QLatin1Char('\r'))
            --len;
        const QString line = m_text.mid(m_pos, len);
        m_pos = end + 1;
        ++m_lineNo;
        return line;
    }

    // Goes through next(), so a skipped line still counts in lineNo() and a missing one still
    // fails the load.
    void skip() { next(); }
    int lineNo() const { return m_lineNo; }

private:
    const QString &m_text;
    int m_pos = 0;      // start of the next line
    int m_lineNo = 0;   // number of the line read last (1-based)
};

// The decimal number at the start of a line (sign, digits, point, fraction); 0 when none.
double leadingNumber(const QString &line)
{
    // Parsing stops at the first character that does not fit, which is how the label after the
    // number is ignored: "12       \t <--WIDTH" gives 12. Exponents are not understood, so "1.5e3"
    // gives 1.5; singleText() therefore never writes one.
    int i = 0;
    const int n = line.size();
    while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (line[i] == QLatin1Char('+') || line[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && line[i].isDigit() && line[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && line[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && line[i].isDigit() && line[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A blank line, a lone sign or a lone point counts as 0 and is not an error.
    if (digits == 0)
        return 0.0;
    return line.mid(start, i - start).toDouble();
}

// Rounds to the nearest integer with halves to even and checks the field's range.
qint64 roundedInRange(double v, double lo, double hi, int lineNo)
{
    // Rounding comes before the range check: with a limit of 32767, 32767.4 passes as 32767 while
    // 32767.5 becomes 32768 and is refused. Under the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    const double r = std::nearbyint(v);
    // Written as a negated "inside" test so that a NaN, for which every comparison is false, is
    // refused too. The cast below is then always in range.
    if (!(r >= lo && r <= hi))
        throw LoadError{QStringLiteral("Γραμμή %1: ο αριθμός %2 δεν χωράει στο πεδίο του (υπερχείλιση).")
                            .arg(lineNo)
                            .arg(v, 0, 'g', 17)};
    return qint64(r);
}

int readInt16(LineReader &r)
{
    // The line is read in a statement of its own, so lineNo() below already names the line the
    // number came from.
    const double v = leadingNumber(r.next());
    return int(roundedInRange(v, -32768.0, 32767.0, r.lineNo()));
}

qint32 readInt32(LineReader &r)
{
    const double v = leadingNumber(r.next());
    return qint32(roundedInRange(v, -2147483648.0, 2147483647.0, r.lineNo()));
}

float readSingle(LineReader &r)
{
    const double v = leadingNumber(r.next());
    // Checked while still a double, because converting a value beyond the float range is
    // undefined. An infinity from a very long run of digits is caught here as well.
    if (std::fabs(v) > double(FLT_MAX))
        throw LoadError{QStringLiteral("Γραμμή %1: ο αριθμός %2 δεν χωράει στο πεδίο του (υπερχείλιση).")
                            .arg(r.lineNo())
                            .arg(v, 0, 'g', 17)};
    return float(v);
}

QString unescape(const QString &s)
{
    QString out = s;
    // Case is ignored, so an escape with a capital N is also read as a line break.
    out.replace(kEscape, kCrLf, Qt::CaseInsensitive);
    return out;
}

// Every line break becomes the escape, so no parameter can break the line layout.
QString escape(const QString &s)
{
    if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString out = s;
    // The pair has to go first: replaced singly, one CR LF would become two escapes and come back
    // as two breaks. A lone CR or LF also comes back as CR LF.
    out.replace(kCrLf, kEscape);
    out.replace(QLatin1Char('\n'), kEscape);
    out.replace(QLatin1Char('\r'), kEscape);
    return out;
}

// Shortest form of a single-precision value with at most seven significant digits.
QString singleText(float f)
{
    // Catches negative zero too, which would otherwise be written as "-0".
    if (f == 0.0f)
        return QStringLiteral("0");
    QString s = QString::number(double(f), 'g', 7);
    // The 'g' format turns to an exponent for very small and large values, which leadingNumber()
    // cannot read. 12345678 first gives "1.234568e+07", then "12345678.0000000", and is trimmed to
    // "12345678". The test for a point keeps zeros of the whole part from being cut.
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(double(f), 'f', 7);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
    }
    return s;
}

// A record is fifteen lines in the fixed order serialize() writes; the labels are not looked at,
// only the position counts. A change to one side needs the same change to the other. A count of
// zero or below reads no block.
void readBlocks(Document &doc, LineReader &r, int count)
{
    const bool gui = doc.bLoadGUI();
    for (int i = 0; i < count; ++i) {
        const QString tag = r.next();
        const int shape = readInt16(r);
        QString error;
        cBlock *block = doc.theBlockCollection.AddShape(shape, tag, 0, 0, &error);
        // The shape line has been read by now, so one is taken off to name the tag line, where the
        // record starts.
        if (!block)
            throw LoadError{QStringLiteral("Γραμμή %1: ").arg(r.lineNo() - 1) + error};
        // The numbers are read even when they are not applied without a GUI: this keeps the reader
        // in step with the layout and the range checks the same in both cases.
        const float left = readSingle(r);
        const float top = readSingle(r);
        const int width = readInt16(r);
        const int height = readInt16(r);
        const qint32 fill = readInt32(r);
        const qint32 outline = readInt32(r);
        const qint32 text = readInt32(r);
        if (gui) {
            block->moveTo(left, top);
            block->setShapeWidth(width);
            block->setShapeHeight(height);
            block->setBGColor(fill);
            block->setBorderColor(outline);
            block->setTextColor(text);
        }
        r.skip();
        r.skip();
        block->zAction = r.next();
        block->zParam1 = unescape(r.next());
        block->zParam2 = unescape(r.next());
        block->zParam3 = unescape(r.next());
        if (gui) {
            block->setVisible(true);
            // Comes after zAction has been filled in from the file.
            block->setCaptionToAction();
        }
    }
}

// Three lines a record: the two ends, a reserved line and the caption. The first comma divides the
// ends, so "5,8" runs from "5" to "8" and further commas would go to the second end.
void readLines(Document &doc, LineReader &r, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString ends = r.next();
        const int comma = ends.indexOf(QLatin1Char(','));
        if (comma < 0)
            throw LoadError{QStringLiteral("Γραμμή %1: η εγγραφή γραμμής δεν έχει κόμμα ανάμεσα στα δύο άκρα.")
                                .arg(r.lineNo())};
        // Kept before two more lines are read, so that an error from AddLine points at the start
        // of the record.
        const int recordLine = r.lineNo();
        r.skip();
        const QString caption = r.next();
        const QString from = ends.left(comma);
        const QString to = ends.mid(comma + 1);
        QString error;
        // Only a refusal with a reason stops the load; a record refused without one is passed
        // over.
        if (!doc.theLineCollection.AddLine(from, to, caption, &error) && !error.isEmpty())
            throw LoadError{QStringLiteral("Γραμμή %1: ").arg(recordLine) + error};
    }
}

} // namespace

// Its closing "<--" followed by the label SHAPES forms the signature readChartText() looks for, so
// changing this string would make newly written files fail that test.
QString ProjectFile::separator()
{
    return QStringLiteral("       \t <--");
}

namespace {

// The blocks and lines of a chart text after its first line (which holds the block count), and
// the routing of the lines; throws LoadError.
void readChartBody(Document &doc, LineReader &r, const QString &first)
{
    // The caller has already taken this line to check the signature, so its number is given here
    // as 1.
    const int blocks = int(roundedInRange(leadingNumber(first), -32768.0, 32767.0, 1));
    const int lines = readInt16(r);
    readBlocks(doc, r, blocks);
    // The blank line and the heading between the blocks and the lines.
    r.skip();
    r.skip();
    readLines(doc, r, lines);
    QString error;
    // Routing waits until all blocks and lines have been added.
    if (!doc.theLineCollection.updateAllLines(&error))
        throw LoadError{error};
}

} // namespace

bool ProjectFile::load_FILE(Document &doc, const QString &sFILE, bool *unmarkedUtf8)
{
    // Set before the early return, so the caller's flag has a defined value on every path.
    if (unmarkedUtf8)
        *unmarkedUtf8 = false;
    const QFileInfo info(sFILE);
    if (sFILE.isEmpty() || !info.exists())
        return false;

    // The cache is told while the old chart is still there. From here on the old chart is gone
    // even if the file cannot be read; clearing the current file keeps a partly read chart from
    // passing for that file.
    doc.chartCache().aboutToReplace();
    doc.setCurrentFile(QString());
    doc.setWindowCaption(doc.sTitle());
    doc.chart().clear();

    QString description;
    // Failed from the start, so an error thrown before readChartText() runs is reported by the
    // same branch as a fault in the text.
    ReadOutcome outcome = ReadOutcome::Failed;
    bool utf8 = false;
    try {
        QByteArray bytes;
        {
            QFile file(sFILE);
            // Folders and devices are not files; opening them could block or read forever.
            if (!info.isFile())
                throw LoadError{QStringLiteral("Η διαδρομή δεν είναι κανονικό αρχείο.")};
            // Cleared so that a leftover code from an earlier call is not taken for the reason of
            // this one.
            errno = 0;
            if (!file.open(QIODevice::ReadOnly))
                throw LoadError{FileErrorText::describe(file, errno)};
            bytes = file.readAll();
            // readAll() returns whatever it got, so only the error state tells a broken read from
            // a short or empty file.
            if (file.error() != QFileDevice::NoError)
                throw LoadError{FileErrorText::describe(file, errno)};
        }
        outcome = readChartText(doc, CodePage::decodeProjectFile(bytes, &utf8), &description);
    } catch (const LoadError &e) {
        description = e.description;
    }
    if (outcome == ReadOutcome::NotAChart) {
        doc.showMessage(QCoreApplication::translate("ProjectFile", "Δεν είναι αρχείο του συγκεκριμένου προγράμματος!"));
        doc.setModified(false);
        return false;
    }
    if (outcome == ReadOutcome::Failed) {
        doc.showMessage(QCoreApplication::translate("ProjectFile", "Πρόβλημα στο άνοιγμα: ") + sFILE + kCrLf + description);
        // What was read before the fault stays in the chart but does not count as an unsaved
        // change.
        doc.setModified(false);
        return false;
    }

    setLoadedFile(doc, sFILE);
    if (unmarkedUtf8)
        *unmarkedUtf8 = utf8;
    return true;
}

QString ProjectFile::unmarkedUtf8Notice(const QString &sFILE)
{
    return QCoreApplication::translate("ProjectFile", "Το αρχείο %1 διαβάστηκε ως UTF-8 (χωρίς σήμανση BOM).")
        .arg(PathUtil::getFileNamePart(sFILE));
}

void ProjectFile::setLoadedFile(Document &doc, const QString &sFILE)
{
    doc.setCurrentFile(sFILE);
    doc.setWindowCaption(PathUtil::getFileNamePart(sFILE) + QStringLiteral(" - ") + doc.sTitle());
    doc.setBaseFolder(PathUtil::getFolderPart(sFILE));
    doc.setModified(false);
}

// No LoadError leaves this method; it becomes an outcome. Blocks added before a fault are not
// taken out again. Text without any line gives Failed and not NotAChart, because already the first
// next() throws.
ProjectFile::ReadOutcome ProjectFile::readChartText(Document &doc, const QString &text, QString *description)
{
    try {
        LineReader r(text);
        const QString first = r.next();
        if (!first.contains(QStringLiteral("<--SHAPES"), Qt::CaseInsensitive))
            return ReadOutcome::NotAChart;
        readChartBody(doc, r, first);
    } catch (const LoadError &e) {
        if (description)
            *description = e.description;
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

QString ProjectFile::serialize(const Document &doc)
{
    return serialize(doc.theBlockCollection.blocks(), doc.theLineCollection.lines());
}

QString ProjectFile::serialize(const std::vector<cBlock *> &blockList, const std::vector<cLine *> &lineList)
{
    const QString sep = separator();
    QString out;
    // Every line gets its CR LF, the last one too.
    auto line = [&out](const QString &s) {
        out += s;
        out += kCrLf;
    };
    auto labelled = [&](const QString &number, const char *label) {
        line(number + sep + QLatin1String(label));
    };
    labelled(QString::number(blockList.size()), "SHAPES");
    labelled(QString::number(lineList.size()), "LINES");
    for (const cBlock *b : blockList) {
        line(b->TagID());
        labelled(QString::number(b->Shape()), "TYPE");
        labelled(singleText(b->shapeLeft()), "LEFT");
        labelled(singleText(b->shapeTop()), "TOP");
        labelled(QString::number(b->shapeWidth()), "WIDTH");
        labelled(QString::number(b->shapeHeight()), "HEIGHT");
        labelled(QString::number(b->BGColor()), "BACKCOLOR");
        labelled(QString::number(b->BorderColor()), "BORDERCOLOR");
        labelled(QString::number(b->TextColor()), "BORDERCOLOR");
        line(QStringLiteral("-reserved 1-"));
        line(QStringLiteral("-reserved 2-"));
        line(b->zAction);
        line(escape(b->zParam1));
        line(escape(b->zParam2));
        line(escape(b->zParam3));
    }
    line(QStringLiteral("  "));
    line(QStringLiteral("---- LINES ---- from,to ----"));
    for (const cLine *l : lineList) {
        line(l->sFrom() + QLatin1Char(',') + l->sTo());
        line(QStringLiteral("reserved 1"));
        line(l->sCaption());
    }
    return out;
}

bool ProjectFile::save_FILE(Document &doc, const QString &path, QString *error)
{
    // Every write and the rename checked: a full disk fails the save and leaves the old chart.
    if (!SafeFile::writeWhole(path, CodePage::encodeFile(serialize(doc)), error))
        return false;
    // Reached only when the file has been written whole, so a failed save leaves the chart marked
    // as changed.
    doc.setModified(false);
    return true;
}

bool ProjectFile::writeChart(const Document &doc, const QString &path, QString *error)
{
    return SafeFile::writeWhole(path, CodePage::encodeFile(serialize(doc)), error);
}

} // namespace brenvo

namespace brenvo {

// The old chart is cleared before the text is looked at, so a false result leaves an empty or
// partial chart and not the previous one.
bool ProjectFile::restoreChart(Document &doc, const QString &text)
{
    doc.chartCache().aboutToReplace();
    doc.chart().clear();
    return readChartText(doc, text) == ReadOutcome::Read;
}

} // namespace brenvo
