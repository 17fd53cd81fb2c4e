// Reading and checking an exercise pack; pack.toml and the tests' .toml files through toml++.
#include "grading/exercisepack.h"

#include "grading/outputcomparer.h"
#include "grading/structurerule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <toml++/toml.h>

#include <string>

namespace brenvo {

namespace {

// A refusal tied to the place of a TOML node.
struct TomlReader {
    // Loads an exercise pack into memory and refuses it at the first fault, with the file, the
    // line and a Greek reason. load drives the work: it fills m_files, then reads pack.toml, then
    // the tests, then the statement, and the later steps look files up in m_files and start from
    // the comparison options pack.toml set. TomlReader carries the file name and the error slot
    // through the TOML parsing, and its functions return false on a refusal so that callers can
    // pass it straight up. extractTo and the trace queries work on what load stored.
    QString file;
    // May be null; a refusal is then told by the false return alone.
    PackError *error;

    bool fail(const toml::node &node, const QString &reason) const
    {
        return failAt(int(node.source().begin.line), reason);
    }
    bool failAt(int line, const QString &reason) const
    {
        if (error)
            *error = PackError{file, line, reason};
        return false;
    }

    // Leaves out untouched on a refusal. An empty string is accepted, so callers that need some
    // content test for it themselves.
    bool text(const toml::node &node, const QString &key, QString &out) const
    {
        if (!node.is_string())
            return fail(node, QStringLiteral("το %1 πρέπει να είναι κείμενο σε εισαγωγικά.").arg(key));
        out = QString::fromStdString(node.as_string()->get());
        return true;
    }
    bool count(const toml::node &node, const QString &key, qint64 &out) const
    {
        // TOML keeps integers and floats apart, so 5 passes while 5.0 is refused, as are 0 and
        // negatives.
        if (!node.is_integer() || node.as_integer()->get() <= 0)
            return fail(node, QStringLiteral("το %1 πρέπει να είναι θετικός ακέραιος.").arg(key));
        out = node.as_integer()->get();
        return true;
    }
    bool number(const toml::node &node, const QString &key, double &out) const
    {
        if (node.is_integer())
            out = double(node.as_integer()->get());
        else if (node.is_floating_point())
            out = node.as_floating_point()->get();
        else
            return fail(node, QStringLiteral("το %1 πρέπει να είναι αριθμός.").arg(key));
        // Written as a negated >= because TOML allows nan, for which out < 0 would be false and
        // let it through; the upper bound also stops inf. By now out holds the refused value, so
        // callers must not use it after a false.
        if (!(out >= 0) || out > 1e12)
            return fail(node, QStringLiteral("το %1 πρέπει να είναι μη αρνητικός αριθμός.").arg(key));
        return true;
    }
    bool flag(const toml::node &node, const QString &key, bool &out) const
    {
        if (!node.is_boolean())
            return fail(node, QStringLiteral("το %1 πρέπει να είναι true ή false.").arg(key));
        out = node.as_boolean()->get();
        return true;
    }
    bool unknownKey(const toml::node &node, const QString &key, const QString &where) const
    {
        return fail(node, QStringLiteral("άγνωστο κλειδί \"%1\" στο %2.").arg(key, where));
    }

    // The comparison keys, shared by [grading] and a test's own file. *handled is false for
    // other keys.
    bool compareKey(const QString &key, const toml::node &node, CompareOptions &options, bool *handled) const
    {
        *handled = true;
        if (key == QLatin1String("compare")) {
            QString name;
            if (!text(node, key, name))
                return false;
            if (!CompareOptions::modeOf(name, options.mode))
                return fail(node, QStringLiteral("άγνωστος τρόπος σύγκρισης \"%1\" (exact, lines, tokens, number, regex).").arg(name));
            return true;
        }
        if (key == QLatin1String("ignore_case"))
            return flag(node, key, options.ignoreCase);
        if (key == QLatin1String("ignore_accents"))
            return flag(node, key, options.ignoreAccents);
        if (key == QLatin1String("abs_tol"))
            return number(node, key, options.absTol);
        if (key == QLatin1String("rel_tol"))
            return number(node, key, options.relTol);
        *handled = false;
        // True here only means that nothing was refused. The caller has to look at *handled and
        // try its own keys next.
        return true;
    }

    bool parse(const QByteArray &bytes, toml::table &out) const
    {
        // toml::parse throws on a syntax error; catching it here turns it into an ordinary refusal
        // with the line where the parser stopped.
        try {
            out = toml::parse(std::string_view(bytes.constData(), size_t(bytes.size())), file.toStdString());
        } catch (const toml::parse_error &e) {
            return failAt(int(e.source().begin.line), QString::fromStdString(std::string(e.description())));
        }
        return true;
    }
};

// Accepts a bare file name only: "lib.brv" passes, while "charts/lib.brv", ".lib.brv" and ".brv"
// don't. The ending is compared with letter case, so "lib.BRV" is refused too.
bool isChartFileName(const QString &name)
{
    return !name.isEmpty() && name.endsWith(QLatin1String(".brv")) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".brv") && !name.startsWith(QLatin1Char('.'));
}

} // namespace

bool ExercisePack::decodeUtf8(const QByteArray &bytes, QString *text)
{
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would keep the half for a next call and report nothing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    // A leading byte order mark would otherwise become the first character of a test's input or
    // expected output.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    if (text)
        *text = s;
    return true;
}

// Throws away whatever the object held before. After a false return it may be partly filled, so it
// shouldn't be used until another load succeeds. With allowMissingExpected an output test without
// an .out file is kept, with hasExpected false.
bool ExercisePack::load(const QString &path, PackError *error, bool allowMissingExpected)
{
    *this = ExercisePack();
    m_path = path;
    if (!m_files.read(path, error))
        return false;
    // Tested before parsing, so that the refusal names the absent file and not a [pack] table
    // missing from it.
    if (!m_files.contains(QStringLiteral("pack.toml"))) {
        if (error)
            *error = PackError{QStringLiteral("pack.toml"), 0, QStringLiteral("λείπει από το πακέτο.")};
        return false;
    }
    // The description must come first, because readTests copies m_compare into each test. The ||
    // also stops at the first failure, which keeps its error from being overwritten.
    if (!parseDescription(error) || !readTests(error, allowMissingExpected))
        return false;
    const QByteArray statement = m_files.file(QStringLiteral("statement.md"));
    if (!decodeUtf8(statement, &m_statement)) {
        if (error)
            *error = PackError{QStringLiteral("statement.md"), 0, QStringLiteral("δεν είναι κείμενο UTF-8.")};
        return false;
    }
    // Set last, so a pack whose load failed doesn't carry a hash.
    m_sha256 = m_files.sha256();
    return true;
}

bool ExercisePack::parseDescription(PackError *error)
{
    const TomlReader r{QStringLiteral("pack.toml"), error};
    toml::table root;
    if (!r.parse(m_files.file(QStringLiteral("pack.toml")), root))
        return false;
    bool havePack = false;
    // toml++ keeps the keys of a table sorted, so the order in the file is lost here. No branch
    // may therefore depend on what another one has read. Unknown keys are refused at each level,
    // which reports a misspelt key instead of ignoring it.
    for (auto &&[key, node] : root) {
        const QString name = QString::fromStdString(std::string(key.str()));
        if (name == QLatin1String("check")) {
            // Null for anything but an array, which includes a single [check] table written with
            // one pair of brackets.
            const toml::array *checks = node.as_array();
            if (!checks)
                return r.fail(node, QStringLiteral("οι έλεγχοι γράφονται ως [[check]]."));
            for (const toml::node &entry : *checks) {
                // An inline array such as check = [1, 2] gets this far, but its entries aren't
                // tables.
                const toml::table *t = entry.as_table();
                if (!t)
                    return r.fail(entry, QStringLiteral("οι έλεγχοι γράφονται ως [[check]]."));
                PackCheck check;
                // Whether the rule is absent is known only after all keys of the entry have been
                // seen.
                bool haveRule = false;
                for (auto &&[ckey, cnode] : *t) {
                    const QString k = QString::fromStdString(std::string(ckey.str()));
                    bool ok = true;
                    if (k == QLatin1String("rule")) {
                        ok = r.text(cnode, k, check.rule);
                        // Parsed only to find out now whether the rule is well formed, and to
                        // report it at its line; the check keeps the text, not the parsed rule.
                        StructureRule rule;
                        QString why;
                        if (ok && !StructureRule::parse(check.rule, rule, &why))
                            return r.fail(cnode, why);
                        haveRule = true;
                    } else if (k == QLatin1String("points")) {
                        ok = r.number(cnode, k, check.points);
                    } else if (k == QLatin1String("required")) {
                        ok = r.flag(cnode, k, check.required);
                    } else if (k == QLatin1String("message")) {
                        ok = r.text(cnode, k, check.message);
                    } else {
                        return r.unknownKey(cnode, k, QStringLiteral("[[check]]"));
                    }
                    // The reader has already filled in the error by this point.
                    if (!ok)
                        return false;
                }
                if (!haveRule)
                    return r.fail(entry, QStringLiteral("ο έλεγχος δεν έχει rule."));
                // Checks keep the order of the file, and a rule written twice is kept twice.
                m_checks.push_back(check);
            }
            continue;
        }
        // Apart from check, each top-level entry must be a table, so a title written above [pack]
        // is refused as an unknown key.
        const toml::table *t = node.as_table();
        if (!t)
            return r.unknownKey(node, name, QStringLiteral("pack.toml"));
        if (name == QLatin1String("pack")) {
            havePack = true;
            for (auto &&[pkey, pnode] : *t) {
                const QString k = QString::fromStdString(std::string(pkey.str()));
                if (k == QLatin1String("id")) {
                    if (!r.text(pnode, k, m_id))
                        return false;
                    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9_.-]{1,100}$"));
                    if (!idPattern.match(m_id).hasMatch())
                        return r.fail(pnode, QStringLiteral("το id θέλει 1 έως 100 λατινικά γράμματα, ψηφία, _ . -"));
                } else if (k == QLatin1String("title")) {
                    if (!r.text(pnode, k, m_title))
                        return false;
                } else if (k == QLatin1String("version")) {
                    // Both version = 2 and version = "2" give "2". An unquoted 1.5 is a float, so
                    // it goes on to text and is refused there.
                    if (pnode.is_integer())
                        m_version = QString::number(pnode.as_integer()->get());
                    else if (!r.text(pnode, k, m_version))
                        return false;
                } else {
                    return r.unknownKey(pnode, k, QStringLiteral("[pack]"));
                }
            }
            // Reached when the key is absent; an id written as an empty string has already failed
            // the pattern.
            if (m_id.isEmpty())
                return r.fail(node, QStringLiteral("το [pack] δεν έχει id."));
        } else if (name == QLatin1String("limits")) {
            for (auto &&[lkey, lnode] : *t) {
                const QString k = QString::fromStdString(std::string(lkey.str()));
                // Each known key below overwrites this. Limits the table doesn't mention keep the
                // values m_limits started with.
                bool ok = false;
                if (k == QLatin1String("steps"))
                    ok = r.count(lnode, k, m_limits.steps);
                else if (k == QLatin1String("time_ms"))
                    ok = r.count(lnode, k, m_limits.timeMs);
                else if (k == QLatin1String("output_kb"))
                    ok = r.count(lnode, k, m_limits.outputKb);
                else if (k == QLatin1String("memory_mb"))
                    ok = r.count(lnode, k, m_limits.memoryMb);
                else
                    return r.unknownKey(lnode, k, QStringLiteral("[limits]"));
                if (!ok)
                    return false;
            }
            // Checked after the loop, so the refusal points at the [limits] table and not at the
            // key. 1048576 itself still passes, for this limit and the next; steps and time_ms
            // have no upper bound here.
            if (m_limits.outputKb > 1024 * 1024)
                return r.fail(node, QStringLiteral("το output_kb είναι πολύ μεγάλο."));
            if (m_limits.memoryMb > 1024 * 1024)
                return r.fail(node, QStringLiteral("το memory_mb είναι πολύ μεγάλο."));
        } else if (name == QLatin1String("grading")) {
            for (auto &&[gkey, gnode] : *t) {
                const QString k = QString::fromStdString(std::string(gkey.str()));
                bool handled = false;
                // The return value has to be looked at before handled: a comparison key with a bad
                // value gives false while handled is true. What is accepted goes into m_compare,
                // the starting point of each test's options.
                if (!r.compareKey(k, gnode, m_compare, &handled))
                    return false;
                if (handled)
                    continue;
                if (k == QLatin1String("show_expected")) {
                    QString value;
                    if (!r.text(gnode, k, value))
                        return false;
                    if (value != QLatin1String("sample") && value != QLatin1String("none"))
                        return r.fail(gnode, QStringLiteral("το show_expected είναι \"sample\" ή \"none\"."));
                    // Only the two names get past the test above, so anything but "sample" is
                    // "none".
                    m_showExpected = value == QLatin1String("sample");
                } else if (k == QLatin1String("main")) {
                    if (!r.text(gnode, k, m_main))
                        return false;
                    // Only the form of the name is checked, not whether the pack holds such a
                    // file, unlike the names in given.
                    if (!isChartFileName(m_main))
                        return r.fail(gnode, QStringLiteral("το main είναι όνομα αρχείου .brv χωρίς φάκελο."));
                } else if (k == QLatin1String("given")) {
                    const toml::array *names = gnode.as_array();
                    if (!names)
                        return r.fail(gnode, QStringLiteral("το given είναι λίστα ονομάτων αρχείων .brv, π.χ. [\"lib.brv\"]."));
                    for (const toml::node &entry : *names) {
                        QString name;
                        if (!r.text(entry, k, name))
                            return false;
                        if (!isChartFileName(name))
                            return r.fail(entry, QStringLiteral("το given έχει ονόματα αρχείων .brv χωρίς φάκελο."));
                        // Letter case is ignored here, so "Solution.brv" can't slip into the files
                        // handed to students.
                        if (name.compare(QLatin1String("solution.brv"), Qt::CaseInsensitive) == 0)
                            return r.fail(entry, QStringLiteral("η λύση δεν δίνεται στους μαθητές (given)."));
                        if (!m_files.contains(name))
                            return r.fail(entry, QStringLiteral("το %1 του given λείπει από το πακέτο.").arg(name));
                        // A name listed twice is kept once, at its first place.
                        if (!m_given.contains(name))
                            m_given << name;
                    }
                } else {
                    return r.unknownKey(gnode, k, QStringLiteral("[grading]"));
                }
            }
        } else {
            return r.unknownKey(node, name, QStringLiteral("pack.toml"));
        }
    }
    if (!havePack)
        return r.failAt(0, QStringLiteral("λείπει ο πίνακας [pack] με το id."));
    return true;
}

bool ExercisePack::readTests(PackError *error, bool allowMissingExpected)
{
    // Sample tests come before secret ones in m_tests, and each group is in name order.
    for (const bool secret : {false, true}) {
        const QByteArray prefix = secret ? QByteArrayLiteral("tests/secret/") : QByteArrayLiteral("tests/sample/");
        // Test names in order, each once, from its .in or .out file.
        QStringList names;
        for (const auto &entry : m_files.files()) {
            if (!entry.first.startsWith(prefix))
                continue;
            const QString rest = QString::fromUtf8(entry.first.mid(prefix.size()));
            // Files in deeper folders, such as tests/sample/old/1.in, aren't tests.
            if (rest.contains(QLatin1Char('/')))
                continue;
            for (const char *ext : {".in", ".out", ".toml"}) {
                if (rest.endsWith(QLatin1String(ext))) {
                    // "1.in", "1.out" and "1.toml" all give the base "1", which is added once. A
                    // file called just ".in" gives an empty base and is passed over.
                    const QString base = rest.left(rest.size() - int(qstrlen(ext)));
                    if (!base.isEmpty() && !names.contains(base))
                        names << base;
                }
            }
        }
        // This is text order, not number order: "10" comes before "2", while "02" comes before
        // "10".
        names.sort();
        for (const QString &base : names) {
            PackTest test;
            const QString stem = QString::fromUtf8(prefix) + base;
            test.name = (secret ? QStringLiteral("secret/") : QStringLiteral("sample/")) + base;
            test.secret = secret;
            // A copy of the pack's options, so a key in the test's own .toml changes this test
            // alone and the keys it leaves out keep the pack's values.
            test.compare = m_compare;
            const QString inName = stem + QStringLiteral(".in");
            const QString outName = stem + QStringLiteral(".out");
            if (!decodeUtf8(m_files.file(inName), &test.input)) {
                if (error)
                    *error = PackError{inName, 0, QStringLiteral("δεν είναι κείμενο UTF-8.")};
                return false;
            }
            const QString tomlName = stem + QStringLiteral(".toml");
            // A lone .toml beside no .in or .out is a test only when it names its kind.
            if (!m_files.contains(inName) && !m_files.contains(outName)) {
                toml::table t;
                try {
                    const QByteArray bytes = m_files.file(tomlName);
                    t = toml::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
                } catch (const toml::parse_error &) {
                    // A lone file that can't be parsed can't name its kind, so it is skipped
                    // without an error. The same fault in a .toml beside an .in or .out refuses
                    // the pack further down.
                    continue;
                }
                if (!t.contains("kind"))
                    continue;
            }
            // Remembers that the key was written, which the value of test.points can't tell when
            // it equals the default.
            bool pointsKey = false;
            if (m_files.contains(tomlName)) {
                const TomlReader r{tomlName, error};
                toml::table t;
                if (!r.parse(m_files.file(tomlName), t))
                    return false;
                // The kind first: it decides which keys the file may hold.
                if (const toml::node *kind = t.get("kind")) {
                    QString value;
                    if (!r.text(*kind, QStringLiteral("kind"), value))
                        return false;
                    if (value != QLatin1String("output") && value != QLatin1String("trace"))
                        return r.fail(*kind, QStringLiteral("το kind είναι \"output\" ή \"trace\"."));
                    test.trace = value == QLatin1String("trace");
                }
                // The keys chart, input, view and points_per_row are tied to test.trace, so in an
                // output test they fall through to unknownKey.
                for (auto &&[key, node] : t) {
                    const QString k = QString::fromStdString(std::string(key.str()));
                    bool handled = false;
                    if (!r.compareKey(k, node, test.compare, &handled))
                        return false;
                    // kind was read before the loop and has to be skipped here, or it would end up
                    // as an unknown key.
                    if (handled || k == QLatin1String("kind"))
                        continue;
                    if (k == QLatin1String("points")) {
                        if (!r.number(node, k, test.points))
                            return false;
                        pointsKey = true;
                    } else if (k == QLatin1String("hint")) {
                        if (!r.text(node, k, test.hint))
                            return false;
                    } else if (test.trace && k == QLatin1String("chart")) {
                        if (!r.text(node, k, test.traceChart))
                            return false;
                        if (!isChartFileName(test.traceChart))
                            return r.fail(node, QStringLiteral("το chart είναι όνομα αρχείου .brv χωρίς φάκελο."));
                        if (!m_files.contains(test.traceChart))
                            return r.fail(node, QStringLiteral("το %1 του chart λείπει από το πακέτο.").arg(test.traceChart));
                        // The chart of a trace test is shown to students, so the solution is
                        // refused in whatever letter case it is written.
                        if (test.traceChart.compare(QLatin1String("solution.brv"), Qt::CaseInsensitive) == 0)
                            return r.fail(node, QStringLiteral("η λύση δεν δίνεται στους μαθητές (chart)."));
                    } else if (test.trace && k == QLatin1String("input")) {
                        // test.input already holds the text of the .in file at this point, and the
                        // key would silently replace it.
                        if (m_files.contains(inName))
                            return r.fail(node, QStringLiteral("η είσοδος δίνεται είτε με input είτε με αρχείο .in, όχι και με τα δύο."));
                        if (!r.text(node, k, test.input))
                            return false;
                    } else if (test.trace && k == QLatin1String("view")) {
                        QString value;
                        if (!r.text(node, k, value))
                            return false;
                        if (value != QLatin1String("changes") && value != QLatin1String("full"))
                            return r.fail(node, QStringLiteral("το view είναι \"changes\" ή \"full\"."));
                        test.traceChangesOnly = value == QLatin1String("changes");
                    } else if (test.trace && k == QLatin1String("points_per_row")) {
                        if (!r.number(node, k, test.pointsPerRow))
                            return false;
                    } else {
                        return r.unknownKey(node, k, tomlName);
                    }
                }
                // Can be judged only after the whole file is read. No node stands for a missing
                // key, so the line is 0.
                if (test.trace && test.traceChart.isEmpty())
                    return r.failAt(0, QStringLiteral("το τεστ πίνακα τιμών δεν έχει chart."));
                if (test.trace && pointsKey)
                    return r.failAt(0, QStringLiteral("το τεστ πίνακα τιμών βαθμολογείται με points_per_row, όχι με points."));
            }
            if (test.trace) {
                // The expected table is the chart's trace: there is no expected output.
                if (m_files.contains(outName)) {
                    if (error)
                        *error = PackError{outName, 0, QStringLiteral("ένα τεστ πίνακα τιμών δεν έχει αρχείο .out.")};
                    return false;
                }
                // A trace test is complete here; the steps below deal with the expected output,
                // which it doesn't have.
                m_tests.push_back(test);
                continue;
            }
            // Tells an absent .out from an empty one: an empty file is a real expectation, that
            // the program prints nothing.
            test.hasExpected = m_files.contains(outName);
            if (!test.hasExpected && !allowMissingExpected) {
                if (error)
                    *error = PackError{outName, 0, QStringLiteral("λείπει η αναμενόμενη έξοδος του τεστ.")};
                return false;
            }
            if (!decodeUtf8(m_files.file(outName), &test.expected)) {
                if (error)
                    *error = PackError{outName, 0, QStringLiteral("δεν είναι κείμενο UTF-8.")};
                return false;
            }
            // The pattern is tried while loading, so a mistake in it is reported with its line in
            // the .out file before any submission is compared. Without an .out there is no pattern
            // to try.
            if (test.compare.mode == CompareOptions::Mode::Regex && test.hasExpected) {
                int line = 0;
                const QString why = OutputComparer::patternError(test.expected, &line);
                if (!why.isEmpty()) {
                    if (error)
                        *error = PackError{outName, line, QStringLiteral("το μοτίβο δεν είναι σωστό (σύνταξη RE2): ") + why};
                    return false;
                }
            }
            m_tests.push_back(test);
        }
    }
    return true;
}

int ExercisePack::traceTestCount() const
{
    int n = 0;
    for (const PackTest &t : m_tests)
        n += t.trace ? 1 : 0;
    return n;
}

// Each chart once, in the order the tests first name it, however many tests use it.
QStringList ExercisePack::traceCharts() const
{
    QStringList charts;
    for (const PackTest &t : m_tests)
        if (t.trace && !charts.contains(t.traceChart))
            charts << t.traceChart;
    return charts;
}

// Stops at the first file that can't be written and leaves the ones before it in place. Files
// already in the folder under the same names are overwritten.
bool ExercisePack::extractTo(const QString &folder) const
{
    const QDir dir(folder);
    for (const auto &entry : m_files.files()) {
        const QString rel = QString::fromUtf8(entry.first);
        const QString target = dir.filePath(rel);
        // Opening a file for writing doesn't create its folders, so for tests/sample/1.in the path
        // tests/sample has to exist first; mkpath also succeeds when it is already there.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        QFile f(target);
        // A write that takes fewer bytes than the entry has, as on a full disk, counts as a
        // failure too.
        if (!f.open(QIODevice::WriteOnly) || f.write(entry.second) != entry.second.size())
            return false;
    }
    return true;
}

} // namespace brenvo
