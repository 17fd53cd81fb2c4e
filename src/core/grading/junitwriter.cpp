// JUnit XML results.
#include "grading/junitwriter.h"

#include "grading/failuretext.h"
#include "grading/jsontext.h"
#include "grading/teststatusname.h"

namespace brenvo {

// Streams results as JUnit XML: begin opens the root element, each write adds one complete
// testsuite for a submission, and end closes the root. The three share one XML writer that
// remembers which elements are open, so they must be called in that order and each start needs its
// matching end. Messages and details pass through xmlText, which swaps each character it refuses
// for U+FFFD and so keeps the text's length.
QString JunitWriter::xmlText(const QString &text)
{
    // XML 1.0 has no place for other control characters, not even escaped.
    QString s = text;
    for (QChar &c : s)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = QChar(0xFFFD);
    return s;
}

// The XML writer holds a pointer to the same device that the base class receives, so the device
// has to outlive this object.
JunitWriter::JunitWriter(QIODevice &out)
    : ResultWriter(out)
    , m_xml(&out)
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
}

// The root element stays open on return so that the suites nest inside it; the document is not
// well formed until end has run.
void JunitWriter::begin(const ResultHeader &header)
{
    ResultWriter::begin(header);
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("testsuites"));
    m_xml.writeAttribute(QStringLiteral("name"), header.packId);
}

void JunitWriter::write(const SubmissionResult &r)
{
    // The totals are attributes of the start tag, so they must be known before any testcase is
    // written. One passed test, one with wrong output, one with another status and one failed
    // check give tests 4, failures 2 and errors 1.
    int failures = 0, errors = 0;
    for (const TestResult &t : r.tests) {
        if (t.status == TestStatus::WrongOutput)
            ++failures;
        else if (t.status != TestStatus::Pass)
            ++errors;
    }
    for (const CheckResult &c : r.checks)
        if (!c.passed)
            ++failures;
    m_xml.writeStartElement(QStringLiteral("testsuite"));
    m_xml.writeAttribute(QStringLiteral("name"), r.submission);
    m_xml.writeAttribute(QStringLiteral("tests"), QString::number(r.tests.size() + r.checks.size()));
    m_xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    m_xml.writeAttribute(QStringLiteral("errors"), QString::number(errors));
    m_xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
    m_xml.writeStartElement(QStringLiteral("properties"));
    const QList<QPair<QString, QString>> properties = {
        {QStringLiteral("score"), JsonText::number(r.score)},
        {QStringLiteral("max_score"), JsonText::number(r.maxScore)},
        {QStringLiteral("pack"), r.packId},
        {QStringLiteral("pack_sha256"), r.packSha256},
        {QStringLiteral("brenvo"), r.brenvo},
    };
    for (const auto &p : properties) {
        // An empty element closes itself, so the writeEndElement after the loop closes
        // "properties".
        m_xml.writeEmptyElement(QStringLiteral("property"));
        m_xml.writeAttribute(QStringLiteral("name"), p.first);
        m_xml.writeAttribute(QStringLiteral("value"), p.second);
    }
    m_xml.writeEndElement();
    for (const TestResult &t : r.tests) {
        m_xml.writeStartElement(QStringLiteral("testcase"));
        m_xml.writeAttribute(QStringLiteral("classname"), r.submission);
        m_xml.writeAttribute(QStringLiteral("name"), t.name);
        if (t.status != TestStatus::Pass) {
            // The same split as in the counting loop above; if one changes without the other, the
            // totals no longer match the elements.
            const QString element = t.status == TestStatus::WrongOutput ? QStringLiteral("failure") : QStringLiteral("error");
            m_xml.writeStartElement(element);
            m_xml.writeAttribute(QStringLiteral("type"), TestStatusName::of(t.status));
            m_xml.writeAttribute(QStringLiteral("message"), xmlText(t.message));
            const QString details = FailureText::details(t, true);
            if (!details.isEmpty())
                m_xml.writeCharacters(xmlText(details));
            m_xml.writeEndElement();
        }
        // Outside the condition, because a passed test also opened a testcase, which stays without
        // children.
        m_xml.writeEndElement();
    }
    for (const CheckResult &c : r.checks) {
        m_xml.writeStartElement(QStringLiteral("testcase"));
        m_xml.writeAttribute(QStringLiteral("classname"), r.submission);
        // The prefix keeps a rule apart from a test of the same name within the suite.
        m_xml.writeAttribute(QStringLiteral("name"), QStringLiteral("check/") + c.rule);
        if (!c.passed) {
            m_xml.writeStartElement(QStringLiteral("failure"));
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("check"));
            m_xml.writeAttribute(QStringLiteral("message"), xmlText(c.message));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void JunitWriter::end()
{
    // Closes the root that begin opened.
    m_xml.writeEndElement();
    m_xml.writeEndDocument();
}

} // namespace brenvo
