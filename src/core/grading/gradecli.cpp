// brenvo-grade commands.
#include "grading/gradecli.h"

#include "grading/exercisepack.h"
#include "grading/failuretext.h"
#include "grading/chartfingerprint.h"
#include "grading/gradescopebundle.h"
#include "grading/gradetexts.h"
#include "grading/htmlwriter.h"
#include "grading/similarityclusters.h"
#include "grading/similarityfinder.h"
#include "grading/similarityreport.h"
#include "grading/grader.h"
#include "grading/jsonlwriter.h"
#include "grading/jsontext.h"
#include "grading/parallelfor.h"
#include "grading/parallelgrader.h"
#include "grading/pathargument.h"
#include "grading/resultwriter.h"
#include "grading/studentpackwriter.h"
#include "grading/submissionguard.h"
#include "grading/submissionlist.h"
#include "grading/teststatusname.h"
#include "project/inputfiles.h"
#include "project/safefile.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>


#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace brenvo {

namespace {

// Options of the form --name VALUE or --name=VALUE; the rest are positional.
struct Options {
    QStringList positional;
    QList<int> positionalAt; // each positional argument's place in args
    // Keyed by the option's name with its dashes. insert replaces, so an option given twice keeps
    // its last value, and valueAt follows it.
    QHash<QString, QString> values;
    QHash<QString, int> valueAt; // each value's place in args (its option's, for --name=VALUE)
    QStringList flags;
    // Empty when all arguments were understood. The constructor stops at the first bad one,
    // leaving the other fields half filled, so callers test this before they read anything else.
    QString error;

    // One pass over args sorts each into positional, value or flag. withValue names take the text
    // after "=" or the following argument, plain names stand alone: "--jobs=4" and "--jobs 4" both
    // store "4" under "--jobs", while "--resume=1" is refused as an unknown option because a plain
    // one takes no value.
    Options(const QStringList &args, const QStringList &withValue, const QStringList &plain)
    {
        for (int i = 0; i < args.size(); ++i) {
            const QString &a = args.at(i);
            // A lone "--" is kept as a positional argument and does not end the options. Arguments
            // with a single dash are positional too.
            if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
                positional << a;
                positionalAt << i;
                continue;
            }
            const int eq = a.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? a : a.left(eq);
            if (withValue.contains(name)) {
                if (eq >= 0) {
                    values.insert(name, a.mid(eq + 1));
                    valueAt.insert(name, i);
                } else if (i + 1 < args.size()) {
                    // The increment makes the loop skip the value and lets valueAt point at the
                    // value itself. For {"p", "--out", "f"} the place is 2; for {"p", "--out=f"}
                    // it is 1, the option's own argument. valuePath has to tell the two forms
                    // apart.
                    values.insert(name, args.at(++i));
                    valueAt.insert(name, i);
                } else {
                    error = GradeTexts::source(GradeTexts::Message::NeedsValue).arg(name);
                    return;
                }
            } else if (plain.contains(name) && eq < 0) {
                flags << name;
            } else {
                error = GradeTexts::source(GradeTexts::Message::UnknownOption).arg(a);
                return;
            }
        }
    }
};

// Puts four spaces before each line. One final line break is dropped first, or the replacement
// would leave a line of bare spaces at the end, and one is put back: "a\nb" and "a\nb\n" both give
// "    a\n    b\n". Callers that add their own break chop the last byte.
QByteArray indent(const QString &text)
{
    QString s = text;
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return (QStringLiteral("    ") + s.replace(QLatin1Char('\n'), QStringLiteral("\n    ")) + QLatin1Char('\n')).toUtf8();
}

// Reads the complete lines of a jsonl file named by its bytes (a cut last line is left out).
QList<QByteArray> jsonLines(const QByteArray &path, bool *ok)
{
    QFile f;
    // Opened through the system call because the path is raw bytes that need not be valid UTF-8,
    // which a QString name could not carry unchanged.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // AutoCloseHandle hands the descriptor to f only when f.open succeeds; if it refuses, the
        // descriptor is still ours to close.
        if (fd >= 0)
            ::close(fd);
        *ok = false;
        return {};
    }
    *ok = true;
    QList<QByteArray> lines;
    QByteArray all = f.readAll();
    // lastIndexOf gives -1 when there is no line break, so the truncation to 0 leaves nothing: a
    // lone unfinished line counts as no line. "a\nb" keeps "a\n".
    const int lastEnd = all.lastIndexOf('\n');
    all.truncate(lastEnd + 1);
    // split removes the breaks and leaves an empty piece after the last one, which the test drops
    // along with blank lines. The break is put back so that a line can be written to another file
    // as it is.
    for (const QByteArray &line : all.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line + '\n';
    return lines;
}

// A pack as results name it: its id and the start of its digest (two versions share the id).
QString packName(const SubmissionResult &r)
{
    return r.packId + QLatin1Char(' ') + r.packSha256.left(12);
}

// The number of --jobs (1 when not given); 0 when it is not a whole number from 1 to 256.
int jobsOf(const QHash<QString, QString> &values)
{
    bool ok = false;
    const int jobs = values.value(QStringLiteral("--jobs"), QStringLiteral("1")).toInt(&ok);
    return ok && jobs >= 1 && jobs <= 256 ? jobs : 0;
}

// The TAP version of --tap-version (13 when not given); 0 when the value is neither 13 nor 14.
int tapVersionOf(const QHash<QString, QString> &values)
{
    const QString v = values.value(QStringLiteral("--tap-version"), QStringLiteral("13"));
    return v == QLatin1String("13") ? 13 : v == QLatin1String("14") ? 14 : 0;
}

// The largest pairs file of similar the grading report reads.
constexpr qint64 kMaxPairsFile = 256 * 1024 * 1024;

// Compares UTF-8 bytes, which is code point order. QString's own order goes by UTF-16 units and
// differs beyond U+FFFF: U+1F600 sorts before U+FF00 there but after it here. The maps in grade,
// keyed by UTF-8 bytes, sort in this same order.
bool idLess(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

// Whether anything is at the path.
bool existsNative(const QByteArray &path)
{
    // stat follows links, so a link to a missing file counts as nothing there. A failure for
    // another reason, such as a folder that may not be searched, also gives false.
    struct stat st;
    return ::stat(path.constData(), &st) == 0;
}

// An output named by the argument: by its bytes, shown decoded.
void nameOutput(SafeFile &file, const PathArgument &path)
{
    file.setFileName(path.shown());
    file.setNativeName(path.bytes());
}

// How messages name an output.
QString shownOutput(const PathArgument &path)
{
    // Each phrase carries its Greek article, so that messages can insert it as it stands. An empty
    // path means standard output.
    return path.isEmpty() ? QStringLiteral("η τυπική έξοδος") : QStringLiteral("το ") + path.shown();
}

} // namespace

// The two streams are borrowed and are not closed by this class. Messages go to err, results and
// help to out.
GradeCli::GradeCli(std::FILE *out, std::FILE *err, const QString &languageFolder)
    : m_out(out)
    , m_err(err)
    , m_texts(languageFolder)
{
}

// m_scratch goes with the object, and QTemporaryDir then removes its folder. A path returned by
// readable may lie in there, so it must not be used after the GradeCli is gone.
GradeCli::~GradeCli() = default;

QString GradeCli::usage()
{
    return GradeTexts::usage();
}

// Adds the line break itself, so texts come without one. The flush makes a message visible at
// once, even when the run goes on for long or is cut short.
void GradeCli::say(const QString &text)
{
    const QByteArray b = m_texts.translate(text).toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), m_err);
    std::fflush(m_err);
}

// Unlike say, it adds no line break and does not flush: the text brings its own "\n", and a caller
// that needs the output out at once flushes m_out.
void GradeCli::print(const QString &text)
{
    const QByteArray b = m_texts.translate(text).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), m_out);
}

// The usage text ends with a line break and say adds another, hence the chop. The exit code is
// returned so that commands can write "return usageError(...)".
int GradeCli::usageError(const QString &what)
{
    say(QStringLiteral("brenvo-grade: ") + what);
    say(GradeTexts::usage().chopped(1));
    return kUsage;
}

// Goes back from a decoded argument to the bytes the user typed. m_raw still has the command name
// in front while the commands' args do not, hence the 1: in "run pack a.brv" the pack has place 0
// in args and 1 in m_raw. This works only with args cut just after the command, as run does it.
PathArgument GradeCli::positionalPath(const QStringList &positional, const QList<int> &positionalAt, int i) const
{
    return PathArgument(m_raw.value(1 + positionalAt.at(i), positional.at(i).toUtf8()));
}

// The counterpart of positionalPath for an option's value. An option that was not given has no
// place and yields an empty path, which callers read as standard output or as no pack.
PathArgument GradeCli::valuePath(const QHash<QString, int> &valueAt, const QHash<QString, QString> &values,
                                 const QString &name) const
{
    const QString value = values.value(name);
    const int at = valueAt.value(name, -1);
    if (at < 0)
        return PathArgument(value.toUtf8());
    // With "--out f" these bytes are the value alone; with "--out=f" they are the whole argument,
    // and the part up to the first "=" is cut off below.
    const QByteArray raw = m_raw.value(1 + at, value.toUtf8());
    // --name=VALUE: the option's name is ASCII, so its first '=' is the bytes' first.
    return PathArgument(raw.startsWith("--") && raw.contains('=') ? raw.mid(raw.indexOf('=') + 1) : raw);
}

// Gives a name that QString-based code can open. A UTF-8 path is used where it lies; for any other
// a copy is made in one scratch folder, created at the first need and shared by later calls.
// chartsBeside asks for the neighbouring charts too, which a chart that calls them needs. Outputs
// must not go through here, as they would land in the copy.
QString GradeCli::readable(const PathArgument &path, bool chartsBeside)
{
    if (path.isUtf8())
        return path.shown();
    if (!m_scratch)
        m_scratch = std::make_unique<QTemporaryDir>();
    const QString copy = path.readable(*m_scratch, chartsBeside);
    // Nothing to copy: the shown name is reported as missing by whatever reads it.
    return copy.isEmpty() ? path.shown() : copy;
}

// Reports the refusal itself, so callers only return kBadPack. allowMissingExpected is for
// validate, which is about to write the missing outputs.
bool GradeCli::loadPack(const QString &path, ExercisePack &pack, bool allowMissingExpected)
{
    PackError error;
    if (pack.load(path, &error, allowMissingExpected))
        return true;
    say(QStringLiteral("brenvo-grade: το πακέτο απορρίφθηκε: ") + error.text());
    return false;
}

// Encodes the arguments and takes the byte path, so both forms of run fill m_raw and behave alike.
int GradeCli::run(const QStringList &args)
{
    QList<QByteArray> raw;
    for (const QString &a : args)
        raw << a.toUtf8();
    return run(raw);
}

int GradeCli::run(const QList<QByteArray> &rawArgs)
{
    // Has to be set before a command runs, since positionalPath and valuePath look arguments up in
    // it. The loop below decodes one argument into one string, which keeps the places in args and
    // m_raw in step.
    m_raw = rawArgs;
    QStringList args;
    for (const QByteArray &a : rawArgs)
        args << CodePage::decodeFileName(a);
    if (args.isEmpty())
        return usageError(GradeTexts::source(GradeTexts::Message::NoCommand));
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        // value(0) is an empty string when no word follows, so plain "help" does not read past the
        // end. When there is no text for the word, the general usage is printed and the exit code
        // is still kOk.
        const QString help = GradeTexts::help(rest.value(0));
        print(help.isEmpty() ? GradeTexts::usage() : help);
        return kOk;
    }
    // "brenvo-grade COMMAND --help": that command's help, whatever else is given.
    if (!GradeTexts::help(command).isEmpty() && (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h")))) {
        print(GradeTexts::help(command));
        return kOk;
    }
    if (command == QLatin1String("--version")) {
        print(QStringLiteral("brenvo-grade ") + Grader::version() + QLatin1Char('\n'));
        return kOk;
    }
    if (command == QLatin1String("check"))
        return check(rest);
    if (command == QLatin1String("run"))
        return grade(rest);
    if (command == QLatin1String("validate"))
        return validate(rest);
    if (command == QLatin1String("student-pack"))
        return studentPack(rest);
    if (command == QLatin1String("gradescope-bundle"))
        return gradescopeBundle(rest);
    if (command == QLatin1String("similar"))
        return similar(rest);
    if (command == QLatin1String("merge"))
        return merge(rest);
    return usageError(GradeTexts::source(GradeTexts::Message::UnknownCommand).arg(command));
}

// Grades one chart and builds the whole report in memory before writing any of it. The exit code
// tells the outcome: kOk only when all listed tests and checks passed and the report was written.
int GradeCli::check(const QStringList &args)
{
    const Options o(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 2)
        return usageError(GradeTexts::source(GradeTexts::Message::CheckArguments));
    ExercisePack pack;
    if (!loadPack(readable(positionalPath(o.positional, o.positionalAt, 0)), pack))
        return kBadPack;
    // The student's own check on the student's own files: a chart may call its neighbours.
    Grader grader(pack);
    grader.setFileCallsFolder(true);
    // Asks for the neighbours as well: if the path is not UTF-8, the chart runs from a copy and
    // would otherwise not find the charts it calls.
    const QString chart = readable(positionalPath(o.positional, o.positionalAt, 1), true);
    SubmissionResult r = grader.grade(chart, Grader::submissionId(chart), true);
    SubmissionList::relativize(r, chart);
    QByteArray report;
    report += QStringLiteral("Άσκηση: %1 (%2)\n").arg(pack.title(), pack.id()).toUtf8();
    bool all = true;
    for (const TestResult &t : r.tests) {
        const bool ok = t.status == TestStatus::Pass;
        all = all && ok;
        report += QStringLiteral("%1 Τεστ %2").arg(ok ? QStringLiteral("✓") : QStringLiteral("✗"), t.name).toUtf8();
        if (!ok) {
            report += QStringLiteral(": %1").arg(TestStatusName::greek(t.status)).toUtf8();
            // A wrong output shows itself in the details; a wrong table only in its message.
            if (!t.message.isEmpty() && (t.status != TestStatus::WrongOutput || !t.compared))
                report += (QStringLiteral("\n") + indent(t.message)).toUtf8().chopped(1);
        }
        report += '\n';
        // When the pack hides expected outputs, details leaves out the expected text and the
        // divergence from the solution. The student still sees the chart's own output, the line of
        // the first difference and the hint.
        if (!ok)
            for (const QString &line : FailureText::lines(FailureText::details(t, pack.showExpected())))
                report += QStringLiteral("  ").toUtf8() + line.toUtf8() + '\n';
    }
    for (const CheckResult &c : r.checks) {
        all = all && c.passed;
        report += QStringLiteral("%1 Έλεγχος %2").arg(c.passed ? QStringLiteral("✓") : QStringLiteral("✗"), c.rule).toUtf8();
        if (!c.passed)
            report += QStringLiteral(": ").toUtf8() + c.message.toUtf8();
        report += '\n';
    }
    report += QStringLiteral("Βαθμός στα τεστ δείγματος: %1/%2\n").arg(JsonText::number(r.score), JsonText::number(r.maxScore)).toUtf8();
    // Only the real standard output goes through SafeFile; a different stream passed to the
    // constructor is written directly. On both ways a short write or a failed last step makes the
    // command fail, even if all tests passed.
    if (m_out == stdout) {
        SafeFile out;
        if (!out.openStandardOutput() || out.write(report) != report.size() || !out.commit())
            return writeFailed(out, QStringLiteral("η τυπική έξοδος"));
    } else if (std::fwrite(report.constData(), 1, size_t(report.size()), m_out) != size_t(report.size()) || std::fflush(m_out) != 0) {
        say(QStringLiteral("brenvo-grade: δεν γράφτηκε η αναφορά."));
        return kFailed;
    }
    return all ? kOk : kFailed;
}

// Separates a target held by another run from other write errors, and returns kFailed so that
// callers can return its result directly.
int GradeCli::writeFailed(const SafeFile &file, const QString &shown)
{
    if (file.lockedElsewhere())
        say(QStringLiteral("brenvo-grade: %1 γράφεται ήδη από άλλη εκτέλεση· δεν γράφτηκε τίποτα.").arg(shown));
    else
        say(QStringLiteral("brenvo-grade: δεν γράφτηκε %1: %2· ό,τι υπήρχε εκεί έμεινε ως ήταν.").arg(shown, file.errorText()));
    return kFailed;
}

// Callers reach this before they open the output, which is why the message can promise that
// nothing was written. It counts as a usage error, not as a failed run.
int GradeCli::refuseOverInput(const QString &out, const QString &input)
{
    say(QStringLiteral("brenvo-grade: το %1 θα έγραφε πάνω ή μέσα στο %2, που διαβάζεται· δεν γράφτηκε τίποτα.").arg(out, input));
    return kUsage;
}

// Works in a fixed order: options, pack, submissions, the check that the output hits no input, and
// only then the output is opened. A refusal up to that point leaves the target untouched. After
// grading the output is committed, and a resumed journal is then read back and sorted.
int GradeCli::grade(const QStringList &args)
{
    const Options o(args, {QStringLiteral("--jobs"), QStringLiteral("--shard"), QStringLiteral("--format"), QStringLiteral("--out"),
                           QStringLiteral("--tap-version")},
                    {QStringLiteral("--resume")});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() < 2)
        return usageError(GradeTexts::source(GradeTexts::Message::RunArguments));
    const int jobs = jobsOf(o.values);
    if (!jobs)
        return usageError(GradeTexts::source(GradeTexts::Message::JobsValue));
    // Without --shard the single shard 0/1 holds all submissions. The index counts from 0: "0/4"
    // to "3/4" are accepted and "4/4" is refused. A value without exactly one "/" leaves both ok
    // flags false and is refused by the same test.
    int shardIndex = 0, shardCount = 1;
    if (o.values.contains(QStringLiteral("--shard"))) {
        const QStringList parts = o.values.value(QStringLiteral("--shard")).split(QLatin1Char('/'));
        bool ok1 = false, ok2 = false;
        if (parts.size() == 2) {
            shardIndex = parts.at(0).toInt(&ok1);
            shardCount = parts.at(1).toInt(&ok2);
        }
        if (!ok1 || !ok2 || shardCount < 1 || shardIndex < 0 || shardIndex >= shardCount)
            return usageError(GradeTexts::source(GradeTexts::Message::ShardValue));
    }
    const QString format = o.values.value(QStringLiteral("--format"), QStringLiteral("jsonl"));
    if (!ResultWriter::formats().contains(format))
        return usageError(GradeTexts::source(GradeTexts::Message::UnknownFormat).arg(format));
    const int tapVersion = tapVersionOf(o.values);
    if (!tapVersion)
        return usageError(GradeTexts::source(GradeTexts::Message::TapVersion));
    const bool resume = o.flags.contains(QStringLiteral("--resume"));
    const PathArgument outArg = valuePath(o.valueAt, o.values, QStringLiteral("--out"));
    const QString outPath = outArg.shown();
    // A resumed run takes up earlier results through JsonlWriter::parse, so it needs a named file
    // in jsonl; the other formats are not read back.
    if (resume && (outPath.isEmpty() || format != QLatin1String("jsonl")))
        return usageError(GradeTexts::source(GradeTexts::Message::ResumeNeeds));
    // A journal is read back: a FIFO or device cannot be.
    if (resume && SafeFile::kindOfNative(outArg.bytes()) != SafeFile::Kind::Replaced)
        return usageError(GradeTexts::source(GradeTexts::Message::ResumeRegular));

    const PathArgument packArg = positionalPath(o.positional, o.positionalAt, 0);
    ExercisePack pack;
    if (!loadPack(readable(packArg), pack))
        return kBadPack;
    // Every submission is checked before anything is graded: a mistyped path is refused, not
    // graded 0.
    SubmissionList submissions;
    if (!readSubmissions(o.positional, o.positionalAt, 1, submissions))
        return kUsage;
    // Standard output has no path that could hit an input. For a named output the pack is tested
    // first, then the submissions, by raw bytes so that undecodable names are compared as they
    // are.
    if (!outPath.isEmpty()) {
        InputFiles packInput;
        packInput.add(packArg.bytes(), packArg.shown());
        QString over = packInput.overwrittenByNative(outArg.bytes());
        if (over.isEmpty())
            over = submissions.inputs().overwrittenByNative(outArg.bytes());
        if (!over.isEmpty())
            return refuseOverInput(outPath, over);
    }
    // Sharding comes before the two count checks below, so these formats need one submission in
    // this shard, not one in the whole list.
    std::vector<ParallelGrader::Item> items = ParallelGrader::shard(submissions.items(), shardIndex, shardCount);
    if (format == QLatin1String("gradescope") && items.size() != 1)
        return usageError(GradeTexts::source(GradeTexts::Message::GradescopeOne));
    if (format == QLatin1String("github-classroom") && items.size() != 1)
        return usageError(GradeTexts::source(GradeTexts::Message::GithubClassroomOne));

    // A resumed run adds its results to the journal as each is graded, so that a run cut short
    // again loses nothing already graded, and sorts the whole file at the end; any other run
    // writes beside the target and replaces it only when complete. Either holds the target
    // locked, so that two runs never write into one file.
    SafeFile out;
    nameOutput(out, outArg);
    const QString shownOut = shownOutput(outArg);
    if (!(outPath.isEmpty() ? out.openStandardOutput() : resume ? out.openJournal() : out.openReplacing(true)))
        return writeFailed(out, shownOut);

    // Results already in the journal, by submission id: all of this pack, or none is kept.
    std::map<QByteArray, QByteArray> kept;
    if (resume) {
        bool ok = false;
        for (const QByteArray &line : jsonLines(outArg.bytes(), &ok)) {
            SubmissionResult r;
            // A line that is no result is passed over here and again in the sort at the end, so it
            // is gone from the finished file and its submission is graded anew.
            if (!JsonlWriter::parse(line, r))
                continue;
            // Compared by digest, not id, since two versions of a pack share the id. The journal
            // is already open at this point, so it is cancelled before the return.
            if (r.packSha256 != pack.sha256()) {
                out.cancel();
                say(QStringLiteral("brenvo-grade: το %1 έχει αποτελέσματα άλλου πακέτου (%2)· δεν συνεχίζεται, δεν γράφτηκε τίποτα.")
                        .arg(outPath, packName(r)));
                return kUsage;
            }
            // A later line for the same submission replaces an earlier one, so the last result
            // written counts.
            kept[r.submission.toUtf8()] = line;
        }
        // A failed read matters only if something is at the path; with nothing there the journal
        // counts as empty and all items are graded.
        if (!ok && existsNative(outArg.bytes())) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να διαβαστεί το ") + outPath);
            return kUsage;
        }
    }
    std::vector<ParallelGrader::Item> todo;
    // kept may also hold submissions outside this run's items, for example of another shard. They
    // are not graded again, stay in the file and are included in the closing count of earlier
    // results.
    for (const ParallelGrader::Item &item : items)
        if (!kept.count(item.id.toUtf8()))
            todo.push_back(item);

    // For the fault tests: after the first result the run waits until the named file (a FIFO)
    // has been opened and closed by a writer, a point where it is known to be mid-run.
    const QByteArray pause = qgetenv("BRENVO_GRADE_PAUSE");
    std::unique_ptr<ResultWriter> writer = ResultWriter::create(format, out, tapVersion);
    // Only the HTML report can show clusters, and only a named output has a folder in which to
    // look for the pairs file.
    if (auto *html = dynamic_cast<HtmlWriter *>(writer.get()); html && !outPath.isEmpty()) {
        // The clusters of similar run with the same --out folder.
        QFile pairs(QFileInfo(outPath).absolutePath() + QLatin1Char('/') + SimilarityClusters::fileName());
        // isFile comes first because opening a FIFO would block. The size limit is there because
        // readAll takes the whole file into memory. A missing, too large or unreadable file is no
        // error: the report just comes without clusters.
        if (QFileInfo(pairs.fileName()).isFile() && pairs.size() <= kMaxPairsFile && pairs.open(QIODevice::ReadOnly))
            html->setClusters(SimilarityClusters::of(SimilarityClusters::parse(pairs.readAll())));
    }
    // A resumed journal already has content, so the opening and closing parts of the format are
    // written only for a fresh output.
    if (!resume)
        writer->begin(ResultHeader::of(pack));
    size_t done = 0;
    // The callback counts and writes without a lock of its own, so it relies on getting one result
    // at a time, whatever the number of jobs. done counts this run's results only, not the kept
    // ones.
    ParallelGrader::grade(pack, todo, jobs, [&](const SubmissionResult &r) {
        writer->write(r);
        out.flush();
        if (++done == 1 && !pause.isEmpty()) {
            QFile f(QFile::decodeName(pause));
            if (f.open(QIODevice::ReadOnly))
                f.readAll();
        }
    });
    if (!resume)
        writer->end();
    // Must come before the journal is read back below: the sort rewrites the file from what it
    // finds there, so all results have to be in it by then.
    if (!out.commit())
        return writeFailed(out, shownOut);
    if (resume) {
        bool ok = false;
        // The map sorts by the bytes of the submission id and holds one line for each, the last
        // one read: journal lines b, a, b come out as a and the second b.
        std::map<QByteArray, QByteArray> all;
        for (const QByteArray &line : jsonLines(outArg.bytes(), &ok)) {
            SubmissionResult r;
            if (JsonlWriter::parse(line, r))
                all[r.submission.toUtf8()] = line;
        }
        SafeFile sorted;
        nameOutput(sorted, outArg);
        // The sorted text is written beside the journal and replaces it at the commit, so a
        // failure here still leaves the unsorted journal with all its results.
        if (!ok || !sorted.openReplacing(false))
            return writeFailed(sorted, QStringLiteral("το ") + outPath);
        for (const auto &line : all)
            sorted.write(line.second);
        if (!sorted.commit())
            return writeFailed(sorted, QStringLiteral("το ") + outPath);
    }
    say(QStringLiteral("brenvo-grade: βαθμολογήθηκαν %1 υποβολές (%2 από προηγούμενη εκτέλεση).").arg(done).arg(kept.size()));
    return kOk;
}

// Tests a pack against itself: the solution has to pass, the starting chart has to fail somewhere.
// Problems are collected in faults and said together at the end, so that one run shows them all.
// With --write-expected the solution's outputs first become the expected ones.
int GradeCli::validate(const QStringList &args)
{
    const Options o(args, {}, {QStringLiteral("--write-expected")});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 1)
        return usageError(GradeTexts::source(GradeTexts::Message::ValidateArguments));
    const PathArgument packArg = positionalPath(o.positional, o.positionalAt, 0);
    QString packPath = readable(packArg);
    const bool writeExpected = o.flags.contains(QStringLiteral("--write-expected"));
    // The outputs are written as files under the pack's own tests folder, which a .bpack does not
    // offer.
    if (writeExpected && !QFileInfo(packPath).isDir())
        return usageError(GradeTexts::source(GradeTexts::Message::WriteExpectedFolder));
    ExercisePack pack;
    if (!loadPack(packPath, pack, writeExpected))
        return kBadPack;
    // A pack whose tests are all trace tables expects the trace of its own charts: no solution.
    const bool hasSolution = pack.files().contains(QStringLiteral("solution.brv"));
    // The test for an empty list is needed: with no tests, 0 trace tests out of 0 would count as a
    // pack made of traces only and excuse a missing solution.
    const bool onlyTraces = !pack.tests().empty() && pack.traceTestCount() == int(pack.tests().size());
    if (!hasSolution && !onlyTraces) {
        say(QStringLiteral("brenvo-grade: το πακέτο δεν έχει solution.brv."));
        return kFailed;
    }
    // Results are matched back to the pack's tests by name. Trace tests are left out when the
    // solution and the starting chart are judged; their tables get a separate check below. An
    // unknown name counts as no trace test.
    auto isTrace = [&pack](const QString &name) {
        for (const PackTest &t : pack.tests())
            if (t.name == name)
                return t.trace;
        return false;
    };
    // The pack's charts run from a scratch copy, whatever the pack is.
    QTemporaryDir scratch;
    if (!scratch.isValid() || !pack.extractTo(scratch.path())) {
        say(QStringLiteral("brenvo-grade: δεν μπορεί να γίνει προσωρινό αντίγραφο του πακέτου."));
        return kFailed;
    }
    const QString root = QDir(scratch.path()).canonicalPath();
    if (writeExpected) {
        Grader grader(pack);
        grader.setFileCallsFolder(true);
        const QString solution = root + QStringLiteral("/solution.brv");
        const SubmissionGuard guard = grader.guardFor(solution);
        for (const PackTest &test : pack.tests()) {
            if (test.trace)
                continue;
            const TestResult r = grader.runTest(test, solution, &guard, QString());
            // A wrong output is fine here: the expected text may be missing or old, and what
            // matters is that the solution ran to its end. Any other status stops the command, and
            // the outputs written for earlier tests stay in the pack.
            if (r.status != TestStatus::Pass && r.status != TestStatus::WrongOutput) {
                say(QStringLiteral("%1: η λύση δεν τελειώνει σωστά (%2): %3").arg(test.name, TestStatusName::of(r.status), r.message));
                return kFailed;
            }
            // Into the pack itself, by its bytes (packPath may be a copy).
            const QString rel = QStringLiteral("/tests/") + test.name + QStringLiteral(".out");
            const QString expected = packArg.shown() + rel;
            QString why;
            if (!SafeFile::writeWhole(expected, r.output.toUtf8(), &why, packArg.bytes() + rel.toUtf8())) {
                say(QStringLiteral("brenvo-grade: δεν γράφτηκε το %1: %2").arg(expected, why));
                return kFailed;
            }
        }
        // The pack object still holds the old expected outputs and digest, so the pack is read
        // again, now with no output allowed to be missing. readable is called anew because the
        // earlier path may be a copy made before the outputs were written.
        packPath = readable(packArg);
        if (!loadPack(packPath, pack))
            return kBadPack;
        // Emptied first so that the scratch copy holds exactly the reloaded pack.
        // removeRecursively deletes the folder itself too, hence mkpath; the path stays the same,
        // so root remains valid.
        QDir(scratch.path()).removeRecursively();
        if (!QDir().mkpath(scratch.path()) || !pack.extractTo(scratch.path()))
            return kFailed;
    }
    // The pack's own charts call the pack's other charts.
    Grader grader(pack);
    grader.setFileCallsFolder(true);
    QStringList faults;
    // Has each trace test's expected table made from the pack's charts. A test for which that
    // fails could not be judged for any student, so its fault counts against the pack.
    for (const PackTest &test : pack.tests()) {
        const QString fault = test.trace ? grader.traces().expected(test).fault : QString();
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: ο πίνακας τιμών του τεστ δεν μπορεί να γίνει: %2").arg(test.name, fault);
    }
    // Without a solution, which only a pack of pure trace tests may lack, the empty result gives
    // the loops below nothing to report.
    const SubmissionResult solution = hasSolution ? grader.grade(root + QStringLiteral("/solution.brv"), QStringLiteral("solution"))
                                                  : SubmissionResult();
    for (const TestResult &t : solution.tests) {
        if (t.status == TestStatus::Pass || isTrace(t.name))
            continue;
        QString fault = QStringLiteral("solution.brv: τεστ %1: %2 %3").arg(t.name, TestStatusName::of(t.status), t.message);
        const QString details = FailureText::details(t, true);
        if (!details.isEmpty())
            fault += QLatin1Char('\n') + QString::fromUtf8(indent(details)).chopped(1);
        faults << fault;
    }
    for (const CheckResult &c : solution.checks)
        if (!c.passed)
            faults << QStringLiteral("solution.brv: έλεγχος %1: %2").arg(c.rule, c.message);
    // A branch no test takes is a case the tests never look at: warned of, not refused.
    for (const Coverage::Block &b : solution.coverage.blocks) {
        // One warning at most for a block: one that never ran says only that, with nothing about
        // its branches. A decision that ran and took "yes" but not "no" gets the last message.
        // These go straight to say and not into faults, so they do not change the exit code.
        if (!b.ran)
            say(QStringLiteral("solution.brv: τα τεστ δεν εκτελούν ποτέ το \"%1\".").arg(b.symbol));
        else if (b.decision && !b.yes)
            say(QStringLiteral("solution.brv: τα τεστ δεν δοκιμάζουν ποτέ το \"Ναι\" του \"%1\".").arg(b.symbol));
        else if (b.decision && !b.no)
            say(QStringLiteral("solution.brv: τα τεστ δεν δοκιμάζουν ποτέ το \"Όχι\" του \"%1\".").arg(b.symbol));
    }
    if (pack.hasStartChart()) {
        const SubmissionResult start = grader.grade(root + QStringLiteral("/start.brv"), QStringLiteral("start"));
        bool failsOne = false;
        // One failed ordinary test or one failed check is enough. A failed trace test does not
        // count, as it says nothing about whether the chart still needs the student's work.
        for (const TestResult &t : start.tests)
            failsOne = failsOne || (t.status != TestStatus::Pass && !isTrace(t.name));
        for (const CheckResult &c : start.checks)
            failsOne = failsOne || !c.passed;
        if (!failsOne)
            faults << QStringLiteral("start.brv: περνά όλα τα τεστ και τους ελέγχους· πρέπει να αποτυγχάνει σε κάποιο.");
    }
    for (const QString &f : faults)
        say(f);
    if (faults.isEmpty())
        print(QStringLiteral("%1: το πακέτο είναι σωστό (%2 τεστ, %3 έλεγχοι).\n").arg(pack.id()).arg(pack.tests().size()).arg(pack.checks().size()));
    // print does not flush, so the success line is pushed out here.
    std::fflush(m_out);
    return faults.isEmpty() ? kOk : kFailed;
}

// first is the place of the first submission among the positional arguments: 1 for run, where the
// pack comes before them, and 0 for similar, which names its pack with --pack. The raw bytes are
// passed on, and a refusal is reported here, so callers only return kUsage.
bool GradeCli::readSubmissions(const QStringList &positional, const QList<int> &positionalAt, int first,
                               SubmissionList &submissions)
{
    QList<QByteArray> given;
    for (int i = first; i < positional.size(); ++i)
        given << positionalPath(positional, positionalAt, i).bytes();
    QString refusal;
    if (!submissions.load(given, &refusal)) {
        say(QStringLiteral("brenvo-grade: ") + refusal);
        return false;
    }
    return true;
}

int GradeCli::studentPack(const QStringList &args)
{
    return writePackZip(args, GradeTexts::Message::StudentPackArguments, &StudentPackWriter::studentFiles);
}

// Shared by student-pack and gradescope-bundle, which differ only in the usage message and in
// filesOf, the function that picks the zip's files from the loaded pack. The pack is checked
// against the output path before anything is written, since the zip could otherwise replace the
// pack it is made from.
int GradeCli::writePackZip(const QStringList &args, GradeTexts::Message usage,
                           std::map<QByteArray, QByteArray> (*filesOf)(const ExercisePack &))
{
    const Options o(args, {}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() != 2)
        return usageError(GradeTexts::source(usage));
    const PathArgument packArg = positionalPath(o.positional, o.positionalAt, 0);
    const PathArgument outArg = positionalPath(o.positional, o.positionalAt, 1);
    ExercisePack pack;
    if (!loadPack(readable(packArg), pack))
        return kBadPack;
    InputFiles input;
    input.add(packArg.bytes(), packArg.shown());
    const QString over = input.overwrittenByNative(outArg.bytes());
    if (!over.isEmpty())
        return refuseOverInput(outArg.shown(), over);
    QString error;
    if (!StudentPackWriter::writeZip(outArg.shown(), filesOf(pack), &error, outArg.bytes())) {
        say(QStringLiteral("brenvo-grade: ") + error);
        return kFailed;
    }
    return kOk;
}

int GradeCli::gradescopeBundle(const QStringList &args)
{
    return writePackZip(args, GradeTexts::Message::BundleArguments, &GradescopeBundle::files);
}

// Fingerprints each submission's main chart, compares them in pairs and writes the pairs as jsonl
// or as an HTML report. items, subs, mains, quoted and charts are all indexed by a submission's
// place in the sorted list, and the pairs refer to it too, so none of them may be reordered on its
// own.
int GradeCli::similar(const QStringList &args)
{
    const Options o(args, {QStringLiteral("--pack"), QStringLiteral("--jobs"), QStringLiteral("--min-score"), QStringLiteral("--out")}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.size() < 2)
        return usageError(GradeTexts::source(GradeTexts::Message::SimilarArguments));
    const int jobs = jobsOf(o.values);
    if (!jobs)
        return usageError(GradeTexts::source(GradeTexts::Message::JobsValue));
    double minScore = 0.5;
    if (o.values.contains(QStringLiteral("--min-score"))) {
        bool ok = false;
        minScore = o.values.value(QStringLiteral("--min-score")).toDouble(&ok);
        if (!ok || !(minScore >= 0 && minScore <= 1))
            return usageError(GradeTexts::source(GradeTexts::Message::MinScoreValue));
    }
    const PathArgument outArg = valuePath(o.valueAt, o.values, QStringLiteral("--out"));
    const QString outPath = outArg.shown();
    ExercisePack pack;
    const PathArgument packArg = valuePath(o.valueAt, o.values, QStringLiteral("--pack"));
    const QString packPath = packArg.shown();
    // Without --pack the pack object stays as constructed; the grader below is built from it all
    // the same, and only the pack's own charts are missing from the comparison.
    if (!packPath.isEmpty() && !loadPack(readable(packArg), pack))
        return kBadPack;
    SubmissionList submissions;
    if (!readSubmissions(o.positional, o.positionalAt, 0, submissions))
        return kUsage;
    // With --out, the pairs also go into the pairs file of its folder, for the grading report.
    const PathArgument pairsArg = outPath.isEmpty() ? PathArgument() : outArg.beside(SimilarityClusters::fileName().toUtf8());
    // False when --out names the pairs file itself, which is then written once.
    const bool pairsApart = !pairsArg.isEmpty() && outArg.absolute() != pairsArg.bytes();
    // The order matters: the writing loop gives the first target the report and the second the
    // plain pairs. An empty first path stands for standard output.
    std::vector<PathArgument> targets{outArg};
    if (pairsApart)
        targets.push_back(pairsArg);
    if (!outPath.isEmpty()) {
        InputFiles inputs = submissions.inputs();
        if (!packPath.isEmpty())
            inputs.add(packArg.bytes(), packArg.shown());
        for (const PathArgument &target : targets) {
            const QString over = inputs.overwrittenByNative(target.bytes());
            if (!over.isEmpty())
                return refuseOverInput(target.shown(), over);
        }
    }
    // The pack's own charts: what it gives everyone and what its solution holds.
    std::vector<quint64> start, solution;
    QTemporaryDir scratch;
    // If no pack was given, or it cannot be extracted, both lists stay empty and the comparison
    // goes on without them.
    if (!packPath.isEmpty() && scratch.isValid() && pack.extractTo(scratch.path())) {
        const QString root = QDir(scratch.path()).canonicalPath();
        const SubmissionGuard guard(root);
        start = ChartFingerprint::of(root + QStringLiteral("/start.brv"), &guard);
        solution = ChartFingerprint::of(root + QStringLiteral("/solution.brv"), &guard);
    }
    const std::vector<ParallelGrader::Item> items = ParallelGrader::sorted(submissions.items());
    const Grader grader(pack);
    std::vector<SimilarityFinder::Submission> subs(items.size());
    std::vector<QString> mains(items.size()); // each submission's main chart, once allowed
    // Calls body with the entries of which, spread over the given number of jobs. There is no
    // lock: a body writes only to the elements at its own index, in vectors sized beforehand. So
    // which must not hold an index twice, and no body may resize a vector.
    auto parallel = [&](const std::vector<int> &which, auto body) {
        parallelFor(int(which.size()), jobs, [&](int k) { body(size_t(which[size_t(k)])); });
    };
    std::vector<int> everyone(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        everyone[i] = int(i);
    parallel(everyone, [&](size_t i) {
        // The id is set before the early return, so a submission without a main chart, or with one
        // the guard does not allow, keeps its place in the list with no fingerprints. Its entry in
        // mains stays empty, which later keeps it from being drawn.
        subs[i].id = items[i].id;
        const QString main = grader.mainChartOf(items[i].path, nullptr);
        if (main.isEmpty())
            return;
        const SubmissionGuard guard = grader.guardFor(items[i].path);
        if (guard.allowsMain(main, nullptr, nullptr)) {
            mains[i] = main;
            subs[i].prints = ChartFingerprint::of(main, &guard);
        }
    });
    const std::vector<SimilarityFinder::Pair> pairs = SimilarityFinder::find(subs, start, solution, minScore, jobs);

    // The jsonl, each id quoted once.
    std::vector<QByteArray> quoted(subs.size());
    for (size_t i = 0; i < subs.size(); ++i)
        quoted[i] = JsonText::quote(subs[i].id);
    QByteArray jsonl;
    // p.a and p.b are indexes into subs, and quoted has the same order. The score has four
    // decimals: ids "s01" and "s02" with 0.81254 give {"a":"s01","b":"s02","score":0.8125}.
    for (const SimilarityFinder::Pair &p : pairs)
        jsonl += "{\"a\":" + quoted[size_t(p.a)] + ",\"b\":" + quoted[size_t(p.b)] + ",\"score\":"
            + QByteArray::number(p.score, 'f', 4) + "}\n";
    QByteArray bytes = jsonl;
    // The format follows from the output's name alone, in upper or lower case; any other name, and
    // standard output, gets the jsonl.
    if (outPath.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
        // The charts of the pairs drawn, with their blocks' labels for the colours.
        std::vector<SimilarityReport::Chart> charts(subs.size());
        for (size_t i = 0; i < subs.size(); ++i)
            charts[i].id = subs[i].id;
        const std::vector<int> drawn = SimilarityReport::drawn(pairs);
        // Only charts that appear in drawn pairs are fingerprinted a second time, now for their
        // blocks, which saves that work for all the others. The returned prints are dropped, as
        // the comparison is already done.
        parallel(drawn, [&](size_t i) {
            if (mains[i].isEmpty())
                return;
            const SubmissionGuard guard = grader.guardFor(items[i].path);
            charts[i].path = mains[i];
            ChartFingerprint::of(mains[i], &guard, &charts[i].blocks);
        });
        bytes = SimilarityReport::html(charts, pairs, start);
    }
    for (size_t t = 0; t < targets.size(); ++t) {
        SafeFile out;
        nameOutput(out, targets[t]);
        const QString shownOut = shownOutput(targets[t]);
        if (!(targets[t].isEmpty() ? out.openStandardOutput() : out.openReplacing(true)))
            return writeFailed(out, shownOut);
        // The pairs file gets the jsonl even when --out is HTML, as the grading report parses it.
        // The targets are committed one after the other, so if the second fails the first is
        // already in place.
        out.write(t == 0 ? bytes : jsonl);
        if (!out.commit())
            return writeFailed(out, shownOut);
    }
    return kOk;
}

// Joins jsonl files, such as those of shards, into one output of the chosen format. All files are
// read and checked in memory before the output is opened, so a refusal leaves an existing target
// as it was.
int GradeCli::merge(const QStringList &args)
{
    const Options o(args, {QStringLiteral("--format"), QStringLiteral("--out"), QStringLiteral("--tap-version")}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (o.positional.isEmpty())
        return usageError(GradeTexts::source(GradeTexts::Message::MergeArguments));
    const QString format = o.values.value(QStringLiteral("--format"), QStringLiteral("jsonl"));
    if (!ResultWriter::formats().contains(format))
        return usageError(GradeTexts::source(GradeTexts::Message::UnknownFormat).arg(format));
    const int tapVersion = tapVersionOf(o.values);
    if (!tapVersion)
        return usageError(GradeTexts::source(GradeTexts::Message::TapVersion));
    const PathArgument outArg = valuePath(o.valueAt, o.values, QStringLiteral("--out"));
    const QString outPath = outArg.shown();
    std::vector<PathArgument> files;
    for (int i = 0; i < o.positional.size(); ++i)
        files.push_back(positionalPath(o.positional, o.positionalAt, i));
    InputFiles inputs;
    for (const PathArgument &given : files) {
        const QString file = given.shown();
        if (!inputs.add(given.bytes(), file)) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να διαβαστεί το ") + file);
            return kUsage;
        }
        // Looks at the file just added, which has the last index, and asks whether an earlier
        // argument is the same file. Found here, the user hears about the file itself and not
        // about the first submission that repeats.
        const QString twice = inputs.earlierSame(inputs.size() - 1);
        if (!twice.isEmpty()) {
            say(QStringLiteral("brenvo-grade: τα %1 και %2 είναι το ίδιο αρχείο· δίνεται μία φορά.").arg(twice, file));
            return kUsage;
        }
    }
    if (!outPath.isEmpty()) {
        const QString over = inputs.overwrittenByNative(outArg.bytes());
        if (!over.isEmpty())
            return refuseOverInput(outPath, over);
    }
    // Each result with the file it came from; results of two packs, or one submission in two
    // files (a shard given twice), are refused.
    std::vector<std::pair<SubmissionResult, QByteArray>> results;
    std::map<QByteArray, QString> fileOf;
    QString firstFile;
    for (const PathArgument &given : files) {
        const QString file = given.shown();
        bool ok = false;
        const QList<QByteArray> lines = jsonLines(given.bytes(), &ok);
        // Checked again although add accepted the file above, since opening or reading it can
        // still fail now.
        if (!ok) {
            say(QStringLiteral("brenvo-grade: δεν μπορεί να διαβαστεί το ") + file);
            return kUsage;
        }
        for (const QByteArray &line : lines) {
            SubmissionResult r;
            // A bad line costs only itself: it is reported, and the merge goes on and can still
            // end with kOk.
            if (!JsonlWriter::parse(line, r)) {
                say(QStringLiteral("brenvo-grade: %1: μια γραμμή δεν είναι αποτέλεσμα· παραλείπεται.").arg(file));
                continue;
            }
            // Comparing with the first result is enough: if each one equals it, they all agree.
            if (!results.empty() && r.packSha256 != results.front().first.packSha256) {
                say(QStringLiteral("brenvo-grade: τα %1 και %2 έχουν αποτελέσματα διαφορετικών πακέτων (%3, %4)· δεν ενώνονται.")
                        .arg(firstFile, file, packName(results.front().first), packName(r)));
                return kUsage;
            }
            const auto seen = fileOf.find(r.submission.toUtf8());
            if (seen != fileOf.end()) {
                say(QStringLiteral("brenvo-grade: η υποβολή %1 υπάρχει και στο %2 και στο %3· κάθε αποτέλεσμα ενώνεται μία φορά.")
                        .arg(r.submission, seen->second, file));
                return kUsage;
            }
            // The file of the first result, not simply the first argument, which may hold no
            // results at all. The message about different packs names it.
            if (results.empty())
                firstFile = file;
            fileOf[r.submission.toUtf8()] = file;
            // The original line is kept beside the parsed result, so that a jsonl merge can copy
            // it byte for byte.
            results.push_back({r, line});
        }
    }
    // Puts the results in the same byte order of ids as a resumed run does, so the order in which
    // the files were given does not show in the output.
    std::stable_sort(results.begin(), results.end(),
                     [](const auto &a, const auto &b) { return idLess(a.first.submission, b.first.submission); });
    // Counted over all files together: one file with a single result and another with none pass.
    if (format == QLatin1String("gradescope") && results.size() != 1)
        return usageError(GradeTexts::source(GradeTexts::Message::GradescopeOne));
    if (format == QLatin1String("github-classroom") && results.size() != 1)
        return usageError(GradeTexts::source(GradeTexts::Message::GithubClassroomOne));
    SafeFile out;
    nameOutput(out, outArg);
    const QString shownOut = shownOutput(outArg);
    if (!(outPath.isEmpty() ? out.openStandardOutput() : out.openReplacing(true)))
        return writeFailed(out, shownOut);
    std::unique_ptr<ResultWriter> writer = ResultWriter::create(format, out, tapVersion);
    // The pack's details come from the first result, as merge does not read the pack itself. With
    // no results there is nothing to take them from, and a default header opens the output.
    writer->begin(results.empty() ? ResultHeader() : ResultHeader::of(results.front().first));
    for (const auto &r : results) {
        if (format == QLatin1String("jsonl"))
            out.write(r.second); // as the shard wrote it
        else
            writer->write(r.first);
    }
    writer->end();
    if (!out.commit())
        return writeFailed(out, shownOut);
    return kOk;
}

} // namespace brenvo
