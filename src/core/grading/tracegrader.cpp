// Grading predicted trace tables.
#include "grading/tracegrader.h"

#include "grading/outputcomparer.h"
#include "grading/submissionguard.h"
#include "grading/testrunner.h"
#include "grading/teststatusname.h"
#include "trace/tracecsvreader.h"
#include "trace/tracecsvwriter.h"
#include "trace/tracetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace brenvo {

namespace {

// What a column holds, which decides how its cells compare.
enum class Column { Step, Caption, Value };

// Five columns give Step, Caption, Value, Caption, Value: the second and the last but one are
// captions wherever the variables between them end. Only Caption changes how cellsEqual compares;
// Step and Value cells compare alike.
Column kindOf(int column, int columns)
{
    if (column == 0)
        return Column::Step;
    // Σύμβολο and Συνθήκη are captions the student copies from the chart.
    if (column == 1 || column == columns - 2)
        return Column::Caption;
    return Column::Value;
}

// Numbers as numbers (within the tolerances), texts as they are, letter case and accents
// folded when the options say; blanks around a cell never count, and in a caption no blank does.
bool cellsEqual(const QString &expected, const QString &actual, Column kind, const CompareOptions &options)
{
    // Only the student's cell passes through unguarded, so the two arguments cannot be swapped.
    QString e = expected.trimmed(), a = TraceCsvReader::unguarded(actual.trimmed());
    if (kind == Column::Caption) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        e.remove(blanks);
        a.remove(blanks);
    }
    double x = 0, y = 0;
    // Both cells must read as numbers; if only one does, they are compared as texts below.
    if (kind != Column::Caption && OutputComparer::readNumber(e, x) && OutputComparer::readNumber(a, y)) {
        const double diff = std::fabs(x - y);
        // Either tolerance is enough. With absTol 0 and relTol 0.01, 200 and 201 are equal: they
        // differ by 1, and 0.01 of the larger is 2.01.
        return diff <= options.absTol || diff <= options.relTol * std::max(std::fabs(x), std::fabs(y));
    }
    return OutputComparer::foldWord(e, options) == OutputComparer::foldWord(a, options);
}

// A row with no cells at all is blank too, since all_of holds for an empty range.
bool isBlankRow(const QStringList &row)
{
    return std::all_of(row.begin(), row.end(), [](const QString &f) { return f.trimmed().isEmpty(); });
}

// An empty cell is put in words; otherwise the message would end with nothing after what was
// expected.
QString expectedText(const QString &cell)
{
    return cell.isEmpty() ? QStringLiteral("κενό κελί") : cell;
}

} // namespace

// Runs the pack's own chart for every trace test once, up front, and keeps the expected tables by
// test name, so the const grading methods only look them up. A chart that fails does not stop
// this: the reason is kept as that test's fault, which gradeRows reports in place of a comparison.
TraceGrader::TraceGrader(const ExercisePack &pack)
{
    m_traceTests = pack.traceTestCount();
    if (m_traceTests == 0)
        return;
    // The chart may call the pack's other charts: it runs from a copy of the whole pack.
    QTemporaryDir scratch;
    const bool extracted = scratch.isValid() && pack.extractTo(scratch.path());
    // An empty root stands for every way the copy can fail, including a path that does not
    // resolve; each trace test then gets the same fault. The copy is deleted when the constructor
    // ends, which is fine because the expectations hold only text.
    const QString root = extracted ? QDir(scratch.path()).canonicalPath() : QString();
    for (const PackTest &test : pack.tests()) {
        if (!test.trace)
            continue;
        if (root.isEmpty()) {
            TraceExpectation e;
            e.fault = QStringLiteral("Δεν μπορεί να γίνει προσωρινό αντίγραφο του πακέτου.");
            m_expected[test.name] = e;
        } else {
            m_expected[test.name] = run(pack, test, root);
        }
    }
}

// Fills in either a fault or a header with its rows, never both: the header is set only once the
// run has passed all the refusals.
TraceExpectation TraceGrader::run(const ExercisePack &pack, const PackTest &test, const QString &root) const
{
    TraceExpectation e;
    // Room for one row more than is allowed, so that a table over the limit can be told from one
    // that is just full.
    TraceTable table(kMaxRows + 1);
    const SubmissionGuard guard(root);
    const TestOutcome outcome = TestRunner::run(root + QLatin1Char('/') + test.traceChart, test.input, pack.limits(),
                                                &guard, nullptr, nullptr, &table);
    // A run stopped by a limit or an error would leave a partial table, and students would be
    // graded against it.
    if (outcome.status != TestStatus::Pass) {
        e.fault = QStringLiteral("Το %1 δεν τελειώνει σωστά (%2): %3")
                      .arg(test.traceChart, TestStatusName::of(outcome.status), outcome.message);
        return e;
    }
    if (table.count() > kMaxRows || table.dropped() > 0) {
        e.fault = QStringLiteral("Ο πίνακας τιμών του %1 έχει πάνω από %2 γραμμές.").arg(test.traceChart).arg(kMaxRows);
        return e;
    }
    e.header = TraceCsvWriter::header(table.columns());
    for (int i = 0; i < table.count(); ++i)
        e.rows.push_back(TraceCsvWriter::rowFields(table.row(i), table.columns().size(), test.traceChangesOnly));
    return e;
}

// A test the constructor did not run gets the member m_none, so the reference returned stays valid
// as long as the grader does.
const TraceExpectation &TraceGrader::expected(const PackTest &test) const
{
    const auto found = m_expected.find(test.name);
    return found == m_expected.end() ? m_none : found->second;
}

// In the verdict wrongRow is -1 for no wrong row, -2 for the header, and otherwise the 0-based
// index of the first wrong row, which messages show as step r + 1. Rows after the first wrong one
// are still compared, because rightRows counts them all, but they do not replace its message.
TraceVerdict TraceGrader::compare(const TraceExpectation &expected, const std::vector<QStringList> &given,
                                  const CompareOptions &options)
{
    TraceVerdict v;
    // Blank rows are dropped before any are counted, so an empty line in the middle does not shift
    // the rows after it, and the first row left is the header.
    std::vector<QStringList> rows;
    for (const QStringList &row : given)
        if (!isBlankRow(row))
            rows.push_back(row);
    const int columns = int(expected.header.size());
    if (rows.empty()) {
        v.wrongRow = expected.rows.empty() ? -1 : 0;
        if (!expected.rows.empty())
            v.message = QStringLiteral("Ο πίνακας τιμών είναι κενός.");
        return v;
    }
    // The header names the same columns, in any letter case and with or without accents.
    CompareOptions names;
    names.ignoreCase = names.ignoreAccents = true;
    const QStringList &head = rows.front();
    // Goes up to the wider of the two headers, with an empty text for the missing side. A missing
    // caption thus differs from the expected one, while a surplus column with a blank caption
    // passes.
    for (int c = 0; c < std::max(columns, int(head.size())); ++c) {
        const QString want = c < columns ? expected.header.at(c) : QString();
        const QString got = c < head.size() ? head.at(c) : QString();
        if (!cellsEqual(want, got, Column::Caption, names)) {
            v.wrongRow = -2;
            v.wrongColumn = c;
            v.message = c < columns ? QStringLiteral("Η κεφαλίδα του πίνακα διαφέρει: στήλη %1: αναμενόταν %2.").arg(c + 1).arg(want)
                                    : QStringLiteral("Η κεφαλίδα του πίνακα έχει περισσότερες στήλες από τις %1 αναμενόμενες.").arg(columns);
            // Under a wrong header no row is compared, so rightRows stays as it began and the rows
            // earn nothing.
            return v;
        }
    }
    const int expectedRows = int(expected.rows.size());
    // The header is not a step: six rows that are not blank give five steps.
    const int givenRows = int(rows.size()) - 1;
    for (int r = 0; r < expectedRows; ++r) {
        const QStringList &want = expected.rows.at(size_t(r));
        const QString step = QString::number(r + 1);
        if (r >= givenRows) {
            // Only the first missing row is reported. With 5 rows expected and 3 given, all of
            // them right, wrongRow becomes 3 and the message names step 4.
            if (v.wrongRow == -1) {
                v.wrongRow = r;
                v.message = QStringLiteral("Βήμα %1: η γραμμή λείπει· ο πίνακας έχει %2 γραμμές, αναμένονταν %3.")
                                .arg(step)
                                .arg(givenRows)
                                .arg(expectedRows);
            }
            continue;
        }
        const QStringList &got = rows.at(size_t(r) + 1);
        int wrong = -1;
        // Stops at the first wrong cell, as a row counts only when the whole of it is right. Cells
        // beyond the expected columns are compared with an empty text, so blank ones do no harm.
        for (int c = 0; c < std::max(columns, int(got.size())) && wrong < 0; ++c) {
            // value gives an empty text where the expected row is shorter than the header; at
            // would not allow the index.
            const QString w = c < columns ? want.value(c) : QString();
            const QString g = c < got.size() ? got.at(c) : QString();
            if (!cellsEqual(w, g, c < columns ? kindOf(c, columns) : Column::Value, options))
                wrong = c;
        }
        if (wrong < 0) {
            ++v.rightRows;
            continue;
        }
        if (v.wrongRow == -1) {
            v.wrongRow = r;
            v.wrongColumn = wrong;
            v.message = wrong < columns
                ? QStringLiteral("Βήμα %1, στήλη %2: αναμενόταν %3").arg(step, expected.header.at(wrong), expectedText(want.value(wrong)))
                : QStringLiteral("Βήμα %1: η γραμμή έχει περισσότερα κελιά από τις %2 στήλες.").arg(step).arg(columns);
        }
    }
    v.extraRows = std::max(0, givenRows - expectedRows);
    // Surplus rows leave wrongRow at -1, and their message is written only when no earlier row was
    // wrong, so the first difference is the one told.
    if (v.extraRows > 0 && v.wrongRow == -1)
        v.message = QStringLiteral("Βήμα %1: ο πίνακας έχει %2 γραμμές, ενώ η εκτέλεση έχει %3.")
                        .arg(expectedRows + 1)
                        .arg(givenRows)
                        .arg(expectedRows);
    return v;
}

// Points go by rows: with 10 expected rows, 8 of them right and 3 extra, 5 rows are paid. A test
// whose expectation has a fault or no header ends as an Error with no points, whatever the student
// gave.
TestResult TraceGrader::gradeRows(const PackTest &test, const std::vector<QStringList> &rows, TraceVerdict *verdict) const
{
    TestResult r;
    r.name = test.name;
    r.secret = test.secret;
    r.hint = test.hint;
    const TraceExpectation &e = expected(test);
    r.maxPoints = test.pointsPerRow * double(e.rows.size());
    if (!e.fault.isEmpty() || e.header.isEmpty()) {
        r.status = TestStatus::Error;
        r.message = e.fault.isEmpty() ? QStringLiteral("Το τεστ δεν έχει πίνακα τιμών.") : e.fault;
        return r;
    }
    const TraceVerdict v = compare(e, rows, test.compare);
    // A caller that passes a verdict finds it unchanged when the test has no usable expected
    // table, since that case has returned above.
    if (verdict)
        *verdict = v;
    // Each extra row takes back one right row: a table padded with guesses earns nothing for them.
    r.points = test.pointsPerRow * double(std::max(0, v.rightRows - v.extraRows));
    if (v.right()) {
        r.status = TestStatus::Pass;
        r.points = r.maxPoints;
    } else {
        r.status = TestStatus::WrongOutput;
        r.message = v.message;
    }
    return r;
}

// Gives the absolute path of the table for this test, or an empty string with the reason in *why,
// which may be null. A folder is searched for the test's own file name first; a single file must
// be a .csv, in any letter case.
QString TraceGrader::tableFileOf(const PackTest &test, const QString &submission, int tracesInPack, QString *why)
{
    const QFileInfo info(submission);
    const QString wanted = test.baseName() + QStringLiteral(".csv");
    if (info.isDir()) {
        const QDir dir(info.absoluteFilePath());
        if (dir.exists(wanted))
            return dir.absoluteFilePath(wanted);
        const QStringList tables = dir.entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files, QDir::Name);
        // A lone table under another name is accepted only when the pack has one trace test. With
        // more, nothing would tell which test it answers, and the same file would be graded for
        // each of them.
        if (tracesInPack == 1 && tables.size() == 1)
            return dir.absoluteFilePath(tables.front());
        if (why)
            *why = QStringLiteral("Ο φάκελος της υποβολής δεν έχει τον πίνακα τιμών %1.").arg(wanted);
        return QString();
    }
    if (!info.exists()) {
        if (why)
            *why = QStringLiteral("Η υποβολή \"%1\" δεν υπάρχει.").arg(submission);
        return QString();
    }
    if (info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) {
        if (why)
            *why = QStringLiteral("Η υποβολή δεν έχει πίνακα τιμών (αρχείο .csv).");
        return QString();
    }
    // With several trace tests a single file answers only the test it is named after. The complete
    // base name drops just the last suffix, so a.b.csv answers the test a.b.
    if (tracesInPack == 1 || info.completeBaseName() == test.baseName())
        return info.absoluteFilePath();
    if (why)
        *why = QStringLiteral("Το πακέτο έχει %1 τεστ πίνακα τιμών· η υποβολή είναι φάκελος με ένα %2 για το καθένα.")
                   .arg(tracesInPack)
                   .arg(QStringLiteral("ΟΝΟΜΑ.csv"));
    return QString();
}

TestResult TraceGrader::grade(const PackTest &test, const QString &submission) const
{
    // Keeps maxPoints at the test's full worth, so a table that is missing or cannot be read
    // counts as nothing earned out of that worth instead of dropping out of the total.
    auto unreadable = [&](const QString &why) {
        TestResult r;
        r.name = test.name;
        r.secret = test.secret;
        r.hint = test.hint;
        r.maxPoints = test.pointsPerRow * double(expected(test).rows.size());
        r.status = TestStatus::Unreadable;
        r.message = why;
        return r;
    };
    QString why;
    const QString file = tableFileOf(test, submission, m_traceTests, &why);
    if (file.isEmpty())
        return unreadable(why);
    // A submitted table is read only as a regular file of bounded size, never through a link.
    const QFileInfo info(file);
    const QString shown = info.fileName();
    // isFile follows a link to its target and would accept it, so the link itself is asked about
    // separately.
    if (info.isSymLink() || !info.isFile())
        return unreadable(QStringLiteral("Ο πίνακας τιμών %1 δεν είναι κανονικό αρχείο.").arg(shown));
    if (info.size() > TraceCsvReader::kMaxBytes)
        return unreadable(QStringLiteral("Ο πίνακας τιμών %1 είναι μεγαλύτερος από %2 MB.").arg(shown).arg(TraceCsvReader::kMaxBytes / (1024 * 1024)));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return unreadable(QStringLiteral("Ο πίνακας τιμών %1 δεν μπορεί να διαβαστεί.").arg(shown));
    // The read has its own bound, as the file may have grown since its size was taken. The extra
    // byte leaves such a file longer than kMaxBytes, where a read of just kMaxBytes would make it
    // look as if it fitted.
    const QByteArray bytes = f.read(TraceCsvReader::kMaxBytes + 1);
    std::vector<QStringList> rows;
    if (!TraceCsvReader::parse(bytes, &rows, &why))
        return unreadable(shown + QStringLiteral(": ") + why);
    return gradeRows(test, rows);
}

} // namespace brenvo
