// JSON Lines results.
#include "grading/jsonlwriter.h"

#include "grading/jsontext.h"
#include "grading/teststatusname.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brenvo {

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
        if (t.compared) {
            s += ",\"compare\":" + JsonText::quote(CompareOptions::modeName(t.compare));
            s += ",\"expected\":" + JsonText::quote(t.expected);
            s += ",\"actual\":" + JsonText::quote(t.actual);
            s += ",\"excerpt_line\":" + QByteArray::number(t.excerptLine);
            s += ",\"diff_line\":" + QByteArray::number(t.diffLine);
        }
        if (!t.hint.isEmpty())
            s += ",\"hint\":" + JsonText::quote(t.hint);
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
    s += "],\"pack\":{\"id\":" + JsonText::quote(r.packId) + ",\"sha256\":" + JsonText::quote(r.packSha256) + '}';
    s += ",\"brenvo\":" + JsonText::quote(r.brenvo) + "}\n";
    return s;
}

bool JsonlWriter::parse(const QByteArray &line, SubmissionResult &r)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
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
        tr.secret = tr.name.startsWith(QLatin1String("secret/"));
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
            tr.excerptLine = qMax(1, t.value(QStringLiteral("excerpt_line")).toInt(1));
            tr.diffLine = qMax(0, t.value(QStringLiteral("diff_line")).toInt());
        }
        tr.hint = t.value(QStringLiteral("hint")).toString();
        r.tests.push_back(tr);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("checks")).toArray()) {
        const QJsonObject c = v.toObject();
        CheckResult cr;
        cr.rule = c.value(QStringLiteral("rule")).toString();
        cr.passed = c.value(QStringLiteral("status")).toString() == QLatin1String("pass");
        cr.points = c.value(QStringLiteral("points")).toDouble();
        cr.maxPoints = c.value(QStringLiteral("max_points")).toDouble();
        cr.required = c.value(QStringLiteral("required")).toBool(true);
        cr.message = c.value(QStringLiteral("message")).toString();
        r.checks.push_back(cr);
    }
    const QJsonObject pack = o.value(QStringLiteral("pack")).toObject();
    r.packId = pack.value(QStringLiteral("id")).toString();
    r.packSha256 = pack.value(QStringLiteral("sha256")).toString();
    r.brenvo = o.value(QStringLiteral("brenvo")).toString();
    return true;
}

void JsonlWriter::write(const SubmissionResult &result)
{
    put(line(result));
}

} // namespace brenvo
