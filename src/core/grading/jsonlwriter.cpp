// JSON Lines results.
#include "grading/jsonlwriter.h"

#include "grading/jsontext.h"
#include "grading/teststatusname.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace brenvo {

namespace {

// Turns a submission's result into one line of JSON and reads such a line back. Writing goes
// through line, which builds the text by hand and calls a helper for each nested part: divergence,
// coverage, solution coverage and chart sketch. Reading goes through parse, which lets
// QJsonDocument do the syntax and then hands the nested parts to the matching parse helpers.
// Writer and reader share no table of keys, so a key or a row position changed on one side has to
// be changed on the other. Optional parts are left out when unknown, and their absence is what the
// reader goes by.
const char *const kKinds[] = {"none", "value", "extra", "missing"};

// The position in kKinds is the enum's value, in this direction and in divergence, so the names
// must stay in the order of Divergence::Kind: "extra" is found at index 2 and becomes Kind(2). An
// unknown or empty name falls back to None instead of failing the line.
Divergence::Kind kindOf(const QString &name)
{
    for (int k = 0; k < 4; ++k)
        if (name == QLatin1String(kKinds[k]))
            return Divergence::Kind(k);
    return Divergence::Kind::None;
}

} // namespace

QByteArray JsonlWriter::divergence(const Divergence &d)
{
    QByteArray s = "{\"output_line\":" + QByteArray::number(d.outputLine);
    s += ",\"kind\":" + JsonText::quote(QString::fromLatin1(kKinds[int(d.kind)]));
    // A divergence of kind None carries just its output line and kind. On reading, the absent keys
    // come back as empty strings, false and 0.
    if (d.kind != Divergence::Kind::None) {
        s += ",\"variable\":" + JsonText::quote(d.variable) + ",\"tag\":" + JsonText::quote(d.tag);
        s += ",\"block\":" + JsonText::quote(d.symbol) + ",\"chart\":" + JsonText::quote(d.chart);
        s += QByteArray(",\"called_chart\":") + (d.calledChart ? "true" : "false") + ",\"value\":" + JsonText::quote(d.value);
        s += ",\"solution_value\":" + JsonText::quote(d.solutionValue) + ",\"step\":" + QByteArray::number(d.step);
        // Derived text for whoever reads the file; parse does not read it back, as the other
        // fields hold what it is built from.
        s += ",\"message\":" + JsonText::quote(d.text());
    }
    return s + '}';
}

// Gives the totals and then lists just what was not tried. A block that never ran yields one entry
// with a null branch; a decision that ran yields one entry for each branch not taken; a block run
// in full yields nothing. parseCoverage relies on these three cases to rebuild the blocks.
QByteArray JsonlWriter::coverage(const Coverage &c)
{
    QByteArray s = "{\"blocks\":" + QByteArray::number(qsizetype(c.blocks.size()));
    s += ",\"blocks_run\":" + QByteArray::number(c.blocksRun());
    s += ",\"branches\":" + QByteArray::number(c.branchCount());
    s += ",\"branches_taken\":" + QByteArray::number(c.branchesTaken());
    s += ",\"untried\":[";
    bool first = true;
    for (const Coverage::Block &b : c.blocks) {
        // A null branch stands for the whole block. Only then is the decision flag written,
        // because an entry that names a branch already implies a decision.
        auto item = [&](const char *branch) {
            s += first ? "" : ",";
            first = false;
            s += "{\"tag\":" + JsonText::quote(b.tag) + ",\"block\":" + JsonText::quote(b.symbol) + ",\"branch\":";
            s += branch ? JsonText::quote(QString::fromUtf8(branch)) : QByteArray("null");
            if (!branch)
                s += QByteArray(",\"decision\":") + (b.decision ? "true" : "false");
            s += '}';
        };
        if (!b.ran)
            item(nullptr);
        else if (b.decision) {
            // Both branches of one block are written next to each other, which parseCoverage needs
            // in order to join them again.
            if (!b.yes)
                item("Ναι");
            if (!b.no)
                item("Όχι");
        }
    }
    return s + "]}";
}

void JsonlWriter::parseCoverage(const QJsonObject &o, Coverage &c)
{
    // The blocks that ran in full are not listed: only what the counts and the untried ones say.
    c = Coverage();
    c.known = true;
    for (const QJsonValue &v : o.value(QStringLiteral("untried")).toArray()) {
        const QJsonObject u = v.toObject();
        const QString tag = u.value(QStringLiteral("tag")).toString();
        const QString branch = u.value(QStringLiteral("branch")).toString();
        // A second entry with the same tag right after the first is the other branch of that
        // block, so it clears one more flag instead of adding a block. An entry without a branch
        // is never joined.
        if (!c.blocks.empty() && c.blocks.back().tag == tag && !branch.isEmpty()) {
            (branch == QStringLiteral("Ναι") ? c.blocks.back().yes : c.blocks.back().no) = false;
            continue;
        }
        Coverage::Block b;
        b.tag = tag;
        b.symbol = u.value(QStringLiteral("block")).toString();
        // A null branch reads as an empty string and means that the block did not run. For a named
        // branch, that one is marked as not taken and the other as taken, until a following entry
        // for the same block says otherwise.
        b.ran = !branch.isEmpty();
        b.decision = b.ran || u.value(QStringLiteral("decision")).toBool();
        b.yes = b.ran && branch != QStringLiteral("Ναι");
        b.no = b.ran && branch != QStringLiteral("Όχι");
        c.blocks.push_back(b);
    }
    // Blocks run in full fill the counts.
    const int blocks = o.value(QStringLiteral("blocks")).toInt();
    const int branches = o.value(QStringLiteral("branches")).toInt();
    int decisions = 0;
    for (const Coverage::Block &b : c.blocks)
        decisions += b.decision ? 1 : 0;
    // Adds blocks without tag or symbol until the total matches, so their place in the chart is
    // lost and they follow the untried ones. When the list is already as long as the total,
    // nothing is added.
    for (int i = int(c.blocks.size()); i < blocks; ++i) {
        Coverage::Block b;
        b.ran = true;
        // Each decision accounts for two branches. With 5 blocks, 4 branches and one untried
        // decision listed, 1 * 2 < 4 makes the first added block a decision; then 2 * 2 < 4 is
        // false and the other three are plain.
        b.decision = decisions * 2 < branches;
        b.yes = b.no = true;
        decisions += b.decision ? 1 : 0;
        c.blocks.push_back(b);
    }
}

// Lists each block, run or not, in the order held, unlike coverage. The "yes" and "no" keys appear
// for decisions alone, and that presence is the sole mark of a decision in the line.
QByteArray JsonlWriter::solutionCoverage(const Coverage &c)
{
    QByteArray s = "[";
    for (size_t i = 0; i < c.blocks.size(); ++i) {
        const Coverage::Block &b = c.blocks[i];
        s += i ? "," : "";
        s += "{\"tag\":" + JsonText::quote(b.tag) + ",\"block\":" + JsonText::quote(b.symbol);
        s += QByteArray(",\"ran\":") + (b.ran ? "true" : "false");
        if (b.decision)
            s += QByteArray(",\"yes\":") + (b.yes ? "true" : "false") + ",\"no\":" + (b.no ? "true" : "false");
        s += '}';
    }
    return s + ']';
}

void JsonlWriter::parseSolutionCoverage(const QJsonArray &a, Coverage &c)
{
    c = Coverage();
    c.known = true;
    for (const QJsonValue &v : a) {
        const QJsonObject o = v.toObject();
        Coverage::Block b;
        b.tag = o.value(QStringLiteral("tag")).toString();
        b.symbol = o.value(QStringLiteral("block")).toString();
        b.ran = o.value(QStringLiteral("ran")).toBool();
        // The presence of the key decides, not its value: "yes":false still means a decision, one
        // whose yes branch was not taken.
        b.decision = o.contains(QStringLiteral("yes"));
        b.yes = o.value(QStringLiteral("yes")).toBool();
        b.no = o.value(QStringLiteral("no")).toBool();
        c.blocks.push_back(b);
    }
}

// Since rows have no keys, position gives the meaning. A block row has 12 values: the tag, eight
// numbers, two texts and the mark. A line row has 4. parseSketch checks these sizes and reads by
// index, so a value added here changes both places.
QByteArray JsonlWriter::sketch(const ChartSketch &k)
{
    // Rows of values rather than objects: a chart's blocks are many, their keys the same.
    QByteArray s = "{\"blocks\":[";
    for (size_t i = 0; i < k.blocks.size(); ++i) {
        const ChartSketch::Block &b = k.blocks[i];
        s += i ? ",[" : "[";
        s += JsonText::quote(b.tag);
        // The casts give the list a single element type, which the braced loop requires.
        for (const qint64 n : {qint64(b.shape), qint64(b.left), qint64(b.top), qint64(b.width), qint64(b.height),
                               qint64(b.fill), qint64(b.border), qint64(b.ink)})
            s += ',' + QByteArray::number(n);
        s += ',' + JsonText::quote(b.upper) + ',' + JsonText::quote(b.caption) + ',' + QByteArray::number(int(b.mark)) + ']';
    }
    s += "],\"lines\":[";
    for (size_t i = 0; i < k.lines.size(); ++i) {
        const ChartSketch::Line &l = k.lines[i];
        s += i ? ",[" : "[";
        s += JsonText::quote(l.from) + ',' + JsonText::quote(l.to) + ',' + JsonText::quote(l.caption);
        s += QByteArray(",") + (l.untaken ? "true" : "false") + ']';
    }
    return s + "]}";
}

void JsonlWriter::parseSketch(const QJsonObject &o, ChartSketch &k)
{
    // Results files are read as outside input: rows of the wrong shape are left out, numbers
    // kept in the ranges a chart holds, the counts within a sketch's.
    k = ChartSketch();
    k.known = true;
    // Bounded as a double first: a huge number does not fit the integer it becomes.
    auto number = [](const QJsonValue &v, qint64 low, qint64 high) {
        const double d = v.toDouble();
        return std::isfinite(d) ? qint64(qBound(double(low), d, double(high))) : low;
    };
    for (const QJsonValue &v : o.value(QStringLiteral("blocks")).toArray()) {
        const QJsonArray a = v.toArray();
        // Rows past the limit are skipped, so the sketch keeps the first kMaxItems valid ones.
        // Blocks and lines are counted separately.
        if (a.size() != 12 || int(k.blocks.size()) >= ChartSketch::kMaxItems)
            continue;
        ChartSketch::Block b;
        b.tag = a.at(0).toString();
        b.shape = int(number(a.at(1), -32768, 32767));
        b.left = int(number(a.at(2), -32768, 32767));
        b.top = int(number(a.at(3), -32768, 32767));
        b.width = int(number(a.at(4), 0, 32767));
        b.height = int(number(a.at(5), 0, 32767));
        b.fill = qint32(number(a.at(6), 0, 0xFFFFFF));
        b.border = qint32(number(a.at(7), 0, 0xFFFFFF));
        b.ink = qint32(number(a.at(8), 0, 0xFFFFFF));
        b.upper = a.at(9).toString();
        b.caption = a.at(10).toString();
        // Bounded before the cast, so a stray number such as 9 becomes 2 and not an enum value
        // outside that range.
        b.mark = ChartSketch::Mark(number(a.at(11), 0, 2));
        k.blocks.push_back(b);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("lines")).toArray()) {
        const QJsonArray a = v.toArray();
        if (a.size() != 4 || int(k.lines.size()) >= ChartSketch::kMaxItems)
            continue;
        k.lines.push_back(ChartSketch::Line{a.at(0).toString(), a.at(1).toString(), a.at(2).toString(), a.at(3).toBool()});
    }
}

// The returned text already ends in a line break, so it can be appended to a file as it is. Keys
// come out in the order of the statements below; moving one changes the file's bytes though not
// its meaning to parse.
QByteArray JsonlWriter::line(const SubmissionResult &r)
{
    QByteArray s;
    s += "{\"submission\":" + JsonText::quote(r.submission);
    s += ",\"score\":" + JsonText::number(r.score).toUtf8();
    s += ",\"max_score\":" + JsonText::number(r.maxScore).toUtf8();
    s += ",\"tests\":[";
    for (size_t i = 0; i < r.tests.size(); ++i) {
        const TestResult &t = r.tests[i];
        if (i)
            s += ',';
        s += "{\"name\":" + JsonText::quote(t.name);
        s += ",\"status\":" + JsonText::quote(TestStatusName::of(t.status));
        s += ",\"points\":" + JsonText::number(t.points).toUtf8();
        s += ",\"max_points\":" + JsonText::number(t.maxPoints).toUtf8();
        s += ",\"message\":" + JsonText::quote(t.message);
        // These five keys go together: parse takes the presence of "actual" as the sign that the
        // outputs were compared, even when that output is empty.
        if (t.compared) {
            s += ",\"compare\":" + JsonText::quote(CompareOptions::modeName(t.compare));
            s += ",\"expected\":" + JsonText::quote(t.expected);
            s += ",\"actual\":" + JsonText::quote(t.actual);
            s += ",\"excerpt_line\":" + QByteArray::number(t.excerptLine);
            s += ",\"diff_line\":" + QByteArray::number(t.diffLine);
        }
        if (!t.hint.isEmpty())
            s += ",\"hint\":" + JsonText::quote(t.hint);
        if (t.divergence.known)
            s += ",\"divergence\":" + divergence(t.divergence);
        s += '}';
    }
    s += "],\"checks\":[";
    for (size_t i = 0; i < r.checks.size(); ++i) {
        const CheckResult &c = r.checks[i];
        if (i)
            s += ',';
        s += "{\"rule\":" + JsonText::quote(c.rule);
        s += ",\"status\":" + JsonText::quote(c.passed ? QStringLiteral("pass") : QStringLiteral("fail"));
        s += ",\"points\":" + JsonText::number(c.points).toUtf8();
        s += ",\"max_points\":" + JsonText::number(c.maxPoints).toUtf8();
        s += QByteArray(",\"required\":") + (c.required ? "true" : "false");
        s += ",\"message\":" + JsonText::quote(c.message) + '}';
    }
    s += ']';
    // Each of the next three parts is written only when known, and parse leaves the matching field
    // in its default state when the key is absent.
    if (r.coverage.known)
        s += ",\"coverage\":" + coverage(r.coverage);
    if (r.solutionCoverage.known)
        s += ",\"solution_coverage\":" + solutionCoverage(r.solutionCoverage);
    if (r.sketch.known)
        s += ",\"chart\":" + sketch(r.sketch);
    s += ",\"pack\":{\"id\":" + JsonText::quote(r.packId) + ",\"sha256\":" + JsonText::quote(r.packSha256) + '}';
    s += ",\"brenvo\":" + JsonText::quote(r.brenvo) + "}\n";
    return s;
}

// The result is reset once the line has the basic shape, and filled from there on. A line rejected
// before that leaves it untouched, but one rejected later, for a bad status or compare mode,
// leaves it partly filled, so callers should use it only after true.
bool JsonlWriter::parse(const QByteArray &line, SubmissionResult &r)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // Just these two keys are required. A missing score reads as 0, and a missing pack or version
    // as empty text.
    if (!o.value(QStringLiteral("submission")).isString() || !o.value(QStringLiteral("tests")).isArray())
        return false;
    r = SubmissionResult();
    r.submission = o.value(QStringLiteral("submission")).toString();
    r.score = o.value(QStringLiteral("score")).toDouble();
    r.maxScore = o.value(QStringLiteral("max_score")).toDouble();
    for (const QJsonValue &v : o.value(QStringLiteral("tests")).toArray()) {
        const QJsonObject t = v.toObject();
        TestResult tr;
        tr.name = t.value(QStringLiteral("name")).toString();
        // The line has no key for this flag, so it is recovered from the prefix of the name.
        tr.secret = tr.name.startsWith(QLatin1String("secret/"));
        // One unknown status rejects the whole line, as there is no sensible default for a test's
        // outcome.
        if (!TestStatusName::parse(t.value(QStringLiteral("status")).toString(), tr.status))
            return false;
        tr.points = t.value(QStringLiteral("points")).toDouble();
        tr.maxPoints = t.value(QStringLiteral("max_points")).toDouble();
        tr.message = t.value(QStringLiteral("message")).toString();
        // Results written before failures carried their outputs have none of these.
        tr.compared = t.contains(QStringLiteral("actual"));
        if (tr.compared) {
            if (!CompareOptions::modeOf(t.value(QStringLiteral("compare")).toString(), tr.compare))
                return false;
            tr.expected = t.value(QStringLiteral("expected")).toString();
            tr.actual = t.value(QStringLiteral("actual")).toString();
            // Excerpt lines are kept at 1 or more, also when the key is absent; the difference
            // line below may be 0 but not negative.
            tr.excerptLine = qMax(1, t.value(QStringLiteral("excerpt_line")).toInt(1));
            tr.diffLine = qMax(0, t.value(QStringLiteral("diff_line")).toInt());
        }
        tr.hint = t.value(QStringLiteral("hint")).toString();
        if (t.value(QStringLiteral("divergence")).isObject()) {
            const QJsonObject d = t.value(QStringLiteral("divergence")).toObject();
            Divergence &dv = tr.divergence;
            dv.known = true;
            dv.outputLine = qMax(0, d.value(QStringLiteral("output_line")).toInt());
            dv.kind = kindOf(d.value(QStringLiteral("kind")).toString());
            dv.variable = d.value(QStringLiteral("variable")).toString();
            dv.tag = d.value(QStringLiteral("tag")).toString();
            dv.symbol = d.value(QStringLiteral("block")).toString();
            dv.chart = d.value(QStringLiteral("chart")).toString();
            dv.calledChart = d.value(QStringLiteral("called_chart")).toBool();
            dv.value = d.value(QStringLiteral("value")).toString();
            dv.solutionValue = d.value(QStringLiteral("solution_value")).toString();
            // Read as a 64-bit integer, since a step count can go past what toInt holds.
            dv.step = d.value(QStringLiteral("step")).toInteger();
        }
        r.tests.push_back(tr);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("checks")).toArray()) {
        const QJsonObject c = v.toObject();
        CheckResult cr;
        cr.rule = c.value(QStringLiteral("rule")).toString();
        // Anything but "pass" counts as failed, so an unknown status does not reject the line here
        // as it does for tests.
        cr.passed = c.value(QStringLiteral("status")).toString() == QLatin1String("pass");
        cr.points = c.value(QStringLiteral("points")).toDouble();
        cr.maxPoints = c.value(QStringLiteral("max_points")).toDouble();
        // A line without this key gives a required check, not an optional one.
        cr.required = c.value(QStringLiteral("required")).toBool(true);
        cr.message = c.value(QStringLiteral("message")).toString();
        r.checks.push_back(cr);
    }
    if (o.value(QStringLiteral("coverage")).isObject())
        parseCoverage(o.value(QStringLiteral("coverage")).toObject(), r.coverage);
    if (o.value(QStringLiteral("solution_coverage")).isArray())
        parseSolutionCoverage(o.value(QStringLiteral("solution_coverage")).toArray(), r.solutionCoverage);
    if (o.value(QStringLiteral("chart")).isObject())
        parseSketch(o.value(QStringLiteral("chart")).toObject(), r.sketch);
    const QJsonObject pack = o.value(QStringLiteral("pack")).toObject();
    r.packId = pack.value(QStringLiteral("id")).toString();
    r.packSha256 = pack.value(QStringLiteral("sha256")).toString();
    r.brenvo = o.value(QStringLiteral("brenvo")).toString();
    return true;
}

// Each submission goes out as a complete record, independent of those before it.
void JsonlWriter::write(const SubmissionResult &result)
{
    put(line(result));
}

} // namespace brenvo
