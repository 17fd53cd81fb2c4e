// Grading one submission.
#include "grading/grader.h"

#include "grading/chartstructure.h"
#include "grading/failuretext.h"
#include "grading/outputcomparer.h"
#include "grading/runevents.h"
#include "grading/submissionguard.h"
#include "grading/testrunner.h"
#include "project/chartcache.h"
#include "project/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace brenvo {

// Sets up the folder of given charts that every guard from this grader is handed. A pack without
// given charts, or a temporary folder that cannot be created, leaves m_given without folder or
// names.
Grader::Grader(const ExercisePack &pack)
    : m_pack(pack)
    , m_traces(std::make_shared<const TraceGrader>(pack))
{
    // The given charts run from a copy of what the pack's digest covers.
    if (pack.givenCharts().isEmpty())
        return;
    m_givenDir = std::make_shared<QTemporaryDir>();
    if (!m_givenDir->isValid())
        return;
    m_given.folder = m_givenDir->path();
    // A name enters m_given only after its bytes were written in full, so a copy that could not be
    // opened or came out short is not listed as given.
    for (const QString &name : pack.givenCharts()) {
        QFile f(QDir(m_given.folder).filePath(name));
        const QByteArray bytes = pack.files().file(name);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
            m_given.names << name;
    }
}

Grader::~Grader() = default;

namespace {

// The 1-based first line where two outputs differ (0: they are the same).
int firstDifferentLine(const QString &a, const QString &b)
{
    // The split keeps empty parts, so a final newline counts as one more line: "1\n2" against
    // "1\n3" gives 2, and "1" against "1\n" also gives 2, the line after the last shared one.
    if (a == b)
        return 0;
    const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < la.size() && i < lb.size(); ++i)
        if (la.at(i) != lb.at(i))
            return int(i) + 1;
    return int(qMin(la.size(), lb.size())) + 1;
}

} // namespace

// Prepared at the first call and then shared by the solution's runs and the submissions' runs. The
// once flag lets several threads ask at the same time.
const std::shared_ptr<const TextWork::Collation> &Grader::collation() const
{
    std::call_once(m_collationOnce, [this] { m_collation = TextWork::prepareCollation(); });
    return m_collation;
}

// Runs the pack's own solution on a test, once per test, and keeps its output and events for
// comparison with failing submissions. Null when there is no usable solution or when it did not
// end with Pass on this input; that outcome is kept too, so the run is not repeated.
const Grader::SolutionRun *Grader::solutionRun(const PackTest &test) const
{
    const std::vector<PackTest> &tests = m_pack.tests();
    // The test is found by its address, so it must be an element of m_pack.tests() itself; a copy
    // gives null. The solution is unpacked only after that test has passed, and m_solutionRuns may
    // be indexed only once solutionReady() is true.
    if (tests.empty() || &test < &tests.front() || &test > &tests.back() || !solutionReady())
        return nullptr;
    SolutionRun &run = m_solutionRuns[size_t(&test - &tests.front())];
    std::call_once(run.once, [this, &run, &test] {
        // The path is built on the same canonical folder the guard was made with in
        // solutionReady().
        const QString path = QDir(QDir(m_solutionDir->path()).canonicalPath()).filePath(QStringLiteral("solution.brv"));
        Document doc;
        doc.setLoadGUI(false);
        auto events = std::make_shared<RunEvents>();
        const TestOutcome outcome = TestRunner::run(doc, path, test.input, m_pack.limits(), m_solutionGuard.get(),
                                                    nullptr, nullptr, events.get(), collation());
        run.passed = outcome.status == TestStatus::Pass;
        if (run.passed) {
            run.output = outcome.output;
            run.events = events;
        }
    });
    return run.passed ? &run : nullptr;
}

// Unpacks the pack into a temporary folder the first time a solution is needed. There is one
// attempt: if the folder or the extraction fails, m_solutionGuard stays null and each later call
// answers false.
bool Grader::solutionReady() const
{
    // Tested outside the once block, so an answer of false here does not use up the single attempt
    // at unpacking.
    if (!m_compareSolution || !m_pack.files().contains(QStringLiteral("solution.brv")))
        return false;
    std::call_once(m_solutionOnce, [this] {
        m_solutionRuns = std::make_unique<SolutionRun[]>(m_pack.tests().size());
        auto dir = std::make_shared<QTemporaryDir>();
        if (!dir->isValid() || !m_pack.extractTo(dir->path()))
            return;
        m_solutionDir = dir;
        // Set last, because a non-null guard is what tells callers that the folder and the array
        // of runs are there too.
        m_solutionGuard = std::make_unique<SubmissionGuard>(QDir(dir->path()).canonicalPath(), m_given);
    });
    return m_solutionGuard != nullptr;
}

// The solution's chart as a Coverage without any run added, read once for matching against a
// submission's blocks. Null when the solution is not ready or its chart does not load.
const Coverage *Grader::solutionBlocks() const
{
    if (!solutionReady())
        return nullptr;
    std::call_once(m_solutionBlocksOnce, [this] {
        const QString path = QDir(QDir(m_solutionDir->path()).canonicalPath()).filePath(QStringLiteral("solution.brv"));
        Document doc;
        doc.setLoadGUI(false);
        if (doc.chartCache().load(path))
            m_solutionBlocks = std::make_unique<Coverage>(Coverage::ofChart(doc));
    });
    return m_solutionBlocks.get();
}

ChartSketch Grader::sketchOf(const QString &mainChart, const SubmissionGuard &guard, const Coverage &coverage) const
{
    // Read again with the canvas geometry, which the runs do without.
    QString path = mainChart;
    if (mainChart.isEmpty() || !guard.allowsMain(mainChart, &path, nullptr))
        return ChartSketch();
    return ChartSketch::read(path, coverage);
}

// Chooses what a submission may reach: a folder gets a guard over itself, a single file gets one
// over its containing folder if m_fileCallsFolder is set, and otherwise one made for that file
// alone.
SubmissionGuard Grader::guardFor(const QString &path) const
{
    const QFileInfo info(path);
    if (info.isDir())
        return SubmissionGuard(info.absoluteFilePath(), m_given);
    if (m_fileCallsFolder)
        return SubmissionGuard(info.absolutePath(), m_given);
    return SubmissionGuard::forFile(info.absoluteFilePath(), m_given);
}

QString Grader::version()
{
    return QStringLiteral(BRENVO_CORE_VERSION);
}

QString Grader::submissionId(const QString &path)
{
    QString p = path;
    // With a trailing slash QFileInfo gives an empty file name, so "work/ask1/" is cut to
    // "work/ask1" and yields "ask1". The size test leaves the root "/" as it is.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QFileInfo info(p);
    if (info.isDir())
        return info.fileName();
    // Only the last suffix goes: "ask1.v2.brv" becomes "ask1.v2". A folder's name is kept whole,
    // dots included.
    return info.completeBaseName();
}

// Finds the chart to run. A file stands for itself whatever its suffix. In a folder the pack's
// main chart comes first, then main.brv, then the only .brv there is. On failure the result is
// empty and why, if given, holds the reason.
QString Grader::mainChartOf(const QString &path, QString *why) const
{
    const QFileInfo info(path);
    if (info.isFile())
        return info.absoluteFilePath();
    if (!info.isDir()) {
        if (why)
            *why = QStringLiteral("Η υποβολή \"%1\" δεν υπάρχει.").arg(path);
        return QString();
    }
    const QDir dir(info.absoluteFilePath());
    QString name = m_pack.mainChart();
    if (name.isEmpty()) {
        if (dir.exists(QStringLiteral("main.brv"))) {
            name = QStringLiteral("main.brv");
        } else {
            const QStringList charts = dir.entryList({QStringLiteral("*.brv")}, QDir::Files, QDir::Name);
            if (charts.size() != 1) {
                if (why)
                    *why = charts.isEmpty() ? QStringLiteral("Ο φάκελος της υποβολής δεν έχει διάγραμμα .brv.")
                                            : QStringLiteral("Ο φάκελος της υποβολής έχει πολλά διαγράμματα και κανένα main.brv.");
                return QString();
            }
            name = charts.front();
        }
    }
    if (!dir.exists(name)) {
        if (why)
            *why = QStringLiteral("Ο φάκελος της υποβολής δεν έχει το κύριο διάγραμμα %1.").arg(name);
        return QString();
    }
    return dir.absoluteFilePath(name);
}

// Runs one test and fills its result. An empty mainChart means the submission was already refused,
// and why becomes the message. Without a doc a private one is used; passing the same doc and
// coverage for several tests reuses the chart cache and adds up the blocks reached.
TestResult Grader::runTest(const PackTest &test, const QString &mainChart, const SubmissionGuard *guard,
                           const QString &why, const std::atomic<bool> *cancel, Document *doc,
                           Coverage *coverage) const
{
    TestResult r;
    r.name = test.name;
    r.secret = test.secret;
    r.maxPoints = test.points;
    if (mainChart.isEmpty()) {
        r.status = TestStatus::Unreadable;
        r.message = why;
        r.hint = test.hint;
        return r;
    }
    Document own;
    if (!doc) {
        own.setLoadGUI(false);
        doc = &own;
    }
    // Fetched before the submission runs, because its events are given to the RunEvents that
    // record this run.
    const SolutionRun *solution = solutionRun(test);
    RunEvents events(solution ? solution->events.get() : nullptr);
    const TestOutcome outcome =
        TestRunner::run(*doc, mainChart, test.input, m_pack.limits(), guard, cancel, nullptr, &events, collation());
    if (coverage && outcome.status != TestStatus::Unreadable) {
        // The run read the main chart: the cache gives it back even when a called chart is shown.
        QString path = mainChart;
        // The blocks are set up from the chart only once, at the first readable run; later tests
        // find coverage known and just add their events.
        if (!coverage->known && (!guard || guard->allowsMain(mainChart, &path, nullptr)) && doc->chartCache().load(path))
            *coverage = Coverage::ofChart(*doc);
        if (coverage->known)
            coverage->add(events);
    }
    r.status = outcome.status;
    r.message = outcome.message;
    r.errorNumber = outcome.errorNumber;
    r.output = outcome.output;
    // The output is compared only after a run that ended normally, so a runtime error or a timeout
    // keeps its own status and message.
    if (r.status == TestStatus::Pass && !OutputComparer::matches(test.expected, outcome.output, test.compare)) {
        r.status = TestStatus::WrongOutput;
        r.message = QStringLiteral("Η έξοδος διαφέρει από την αναμενόμενη.");
    }
    if (r.status == TestStatus::Pass) {
        r.points = test.points;
    } else if (r.status != TestStatus::Unreadable) {
        // Whatever ended the run, the output printed until then shows how far it went.
        FailureText::fill(r, test, outcome.output);
        // Read after FailureText::fill, as nothing else here sets diffLine; without a line number
        // the general message above stays.
        if (r.status == TestStatus::WrongOutput && r.diffLine > 0)
            r.message = QStringLiteral("Η έξοδος διαφέρει από την αναμενόμενη στη γραμμή %1.").arg(r.diffLine);
        if (solution) {
            events.finish();
            r.divergence = events.divergence();
            // Set after the assignment, which replaces the whole divergence. outputLine is 0 when
            // the run printed just what the solution did and yet failed, for example by an error
            // after its last line.
            r.divergence.known = true;
            r.divergence.outputLine = firstDifferentLine(outcome.output, solution->output);
        }
    } else {
        r.hint = test.hint;
    }
    return r;
}

TestResult Grader::traceTest(const PackTest &test, const QString &path) const
{
    return m_traces->grade(test, path);
}

// Loads the chart and evaluates the pack's checks without running tests. The checks are returned
// even when loading fails, so read is the way to tell the two cases apart.
std::vector<CheckResult> Grader::runChecks(const QString &mainChart, const SubmissionGuard *guard, Document *doc,
                                           bool *read) const
{
    ChartStructure structure;
    const bool loaded = !mainChart.isEmpty() && structure.load(mainChart, guard, doc);
    if (read)
        *read = loaded;
    return checksOn(structure);
}

std::vector<CheckResult> Grader::checksOn(const ChartStructure &structure) const
{
    std::vector<CheckResult> results;
    for (const PackCheck &check : m_pack.checks()) {
        CheckResult c;
        c.rule = check.rule;
        c.required = check.required;
        c.maxPoints = check.points;
        StructureRule rule;
        QString message;
        // A rule that does not parse counts as a failed check, and message is then empty unless
        // the pack supplies one. Results keep the order of m_pack.checks(), which grade() relies
        // on when it pairs them by index.
        c.passed = StructureRule::parse(check.rule, rule) && structure.evaluate(rule, &message);
        if (c.passed)
            c.points = check.points;
        else
            c.message = check.message.isEmpty() ? message : check.message;
        results.push_back(c);
    }
    return results;
}

// Adds up tests and checks afresh. One failed required check makes the score 0 but leaves the
// maximum: tests worth 5 of 7 and a failed required check worth 1 give 0 of 8.
void Grader::score(SubmissionResult &result)
{
    double score = 0, max = 0;
    bool requiredFailed = false;
    for (const TestResult &t : result.tests) {
        score += t.points;
        max += t.maxPoints;
    }
    for (const CheckResult &c : result.checks) {
        score += c.points;
        max += c.maxPoints;
        if (!c.passed && c.required)
            requiredFailed = true;
    }
    result.score = requiredFailed ? 0 : score;
    result.maxScore = max;
}

SubmissionResult Grader::grade(const QString &path, const QString &id, bool samplesOnly,
                               const std::atomic<bool> *cancel) const
{
    SubmissionResult result;
    result.submission = id;
    result.packId = m_pack.id();
    result.packSha256 = m_pack.sha256();
    result.brenvo = version();
    QString why;
    QString main;
    // Only a file is turned away here, so a folder whose name ends in .csv is still searched for a
    // chart.
    if (QFileInfo(path).isFile() && QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        why = QStringLiteral("Η υποβολή είναι πίνακας τιμών (.csv), όχι διάγραμμα.");
    else
        main = mainChartOf(path, &why);
    const SubmissionGuard guard = guardFor(path);
    // Clearing main is how a refusal reaches the tests: each one that runs the chart then comes
    // back Unreadable with why as its message.
    if (!main.isEmpty() && !guard.allowsMain(main, nullptr, &why))
        main.clear();
    // One document for all the runs and checks: its chart cache reads each chart once.
    Document doc;
    doc.setLoadGUI(false);
    // Every chart a run may call is read now, before the first test's clock starts: a large
    // chart read at its first call would count against that test's time.
    ChartStructure structure;
    // A failed load changes neither main nor why, so the tests still run and report their own
    // outcomes.
    bool read = !main.isEmpty() && structure.load(main, &guard, &doc);
    // With a keptCount() of 4, five chart paths are accepted and six are refused.
    if (read && structure.chartPaths().size() > doc.chartCache().keptCount() + 1) {
        // More charts than the cache keeps: the evicted ones would be read again inside a test's
        // time, beyond what its limit can bound.
        why = QStringLiteral("Η υποβολή είναι πολύ μεγάλη: οι εκτελέσεις της καλούν περισσότερα από %1 διαγράμματα "
                             "ή περισσότερα από %2 μπλοκ και γραμμές.")
                  .arg(ChartCache::kMaxKept + 1)
                  .arg(ChartCache::kBudgetItems);
        main.clear();
        read = false;
    }
    for (const PackTest &test : m_pack.tests()) {
        // Skipped secret tests leave no result, so their points are missing from the maximum as
        // well.
        if (samplesOnly && test.secret)
            continue;
        // A trace test gets the submission's path, not main, so a .csv file refused as a chart
        // above is still graded here.
        if (test.trace)
            result.tests.push_back(traceTest(test, path));
        else
            result.tests.push_back(runTest(test, main, &guard, why, cancel, &doc, &result.coverage));
    }
    if (result.coverage.known) {
        if (const Coverage *solution = solutionBlocks())
            result.solutionCoverage = result.coverage.counterparts(*solution);
        bool failed = false;
        for (const TestResult &t : result.tests)
            failed = failed || t.status != TestStatus::Pass;
        // The sketch needs another read of the chart, so it is made only when at least one test,
        // trace tests included, did not pass.
        if (failed)
            result.sketch = sketchOf(main, guard, result.coverage);
    }
    result.checks = checksOn(structure);
    // An unreadable submission's checks say why, unless the pack words its own message.
    if (!read && !why.isEmpty())
        for (size_t i = 0; i < result.checks.size(); ++i)
            if (m_pack.checks()[i].message.isEmpty())
                result.checks[i].message = why;
    // Comes last, since it sums the points already stored in the tests and checks.
    score(result);
    return result;
}

} // namespace brenvo
