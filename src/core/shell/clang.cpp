// Language layer.
#include "shell/clang.h"

#include "project/pathutil.h"
#include "project/fileerrortext.h"
#include "shell/langtarget.h"
#include "text/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace brenvo {

namespace {

// These markers are compared with trimmed lines, so blanks around them in the file do not matter.
const QString kStartForm = QStringLiteral("[---START FORM---] >>>");
const QString kEndForm = QStringLiteral("[---END FORM---]");
const QString kStartCaption = QStringLiteral("[START FORM CAPTION] >>>");
const QString kEndProperty = QStringLiteral("[END PROPERTY]");
const QString kEndTooltip = QStringLiteral("[END TOOLTIP]");
const QString kStartMessages = QStringLiteral("[---START MESSAGES---] >>>");
const QString kEndMessages = QStringLiteral("[---END MESSAGES---]");

// A text file read line by line (CR LF or a lone LF ends a line), as the language files are.
class LineReader
{
public:
    // False when the file cannot be read; *error then says why.
    bool open(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Το αρχείο ") + path + QStringLiteral(" δεν ανοίγει: ") + FileErrorText::describe(file, errno);
            return false;
        }
        QString text = CodePage::decodeFile(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_lines = text.split(QLatin1Char('\n'));
        // Splitting text that ends with a line break leaves an empty last piece. It is dropped so
        // that it does not count as a line, which matters where loadMessages() compares the
        // numbers of messages.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        m_next = 0;
        return true;
    }
    bool atEnd() const { return m_next >= m_lines.size(); }
    // The next line; false at the end of the file.
    bool next(QString &line)
    {
        if (atEnd())
            return false;
        line = m_lines.at(m_next++);
        return true;
    }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    int m_next = 0;
};

const QString kPastEnd = QStringLiteral("Ανάγνωση πέρα από το τέλος του αρχείου");

// Splits "name(3)" into the array name and its element; a plain name gets index -1. A text that
// ends with ")" but has no "(" or no number gives an empty name (no such control).
void parseControlName(const QString &trimmed, QString *name, int *index)
{
    *index = -1;
    *name = trimmed;
    if (!trimmed.endsWith(QLatin1Char(')')))
        return;
    const int open = trimmed.indexOf(QLatin1Char('('));
    bool ok = false;
    // For "Label(3)" the size is 8 and the bracket is at 5, so one character is taken from
    // position 6: "3".
    const int element = open < 0 ? -1 : trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed().toInt(&ok);
    // A negative element is refused as well, since -1 already stands for a plain name.
    if (open < 0 || !ok || element < 0) {
        name->clear();
        return;
    }
    *name = trimmed.left(open);
    *index = element;
}

// Applies the window's section; returns the error description, empty when none.
QString applySection(LineReader &in, LangTarget &window)
{
    QString line;
    // Find the window's section.
    bool found = false;
    // The line after each start marker names the window; a section for another window is passed
    // over and the search goes on.
    while (!found && in.next(line)) {
        if (line.trimmed() != kStartForm)
            continue;
        QString nameLine;
        if (!in.next(nameLine))
            return QString();
        found = nameLine.trimmed() == window.windowName();
    }
    // A window without a section is no error: it keeps the texts it has.
    if (!found || !in.next(line))
        return QString();
    // The caption part is optional. When present it takes three lines (marker, caption, closing
    // line), and the next line is then read so that the loop starts on a fresh one.
    if (line.trimmed() == kStartCaption) {
        QString caption, closing;
        if (!in.next(caption))
            return QString();
        window.setWindowCaption(caption);
        if (!in.next(closing) || !in.next(line))
            return QString();
    }
    // At the top of each pass "line" holds a line not yet handled: the end of the section, a
    // leftover closing marker or the name of a control.
    for (;;) {
        const QString t = line.trimmed();
        if (t == kEndForm)
            return QString();
        // A tooltip of two lines ends up here: its second line was taken as the closing one, and
        // the real marker is then skipped instead of being looked up as a control.
        if (t == kEndProperty || t == kEndTooltip) {
            if (!in.next(line))
                return QString();
            continue;
        }
        QString name;
        int index = -1;
        parseControlName(t, &name, &index);
        const LangTarget::Kind kind = name.isEmpty() ? LangTarget::Kind::Missing : window.controlKind(name, index);
        // The first fault ends the section; controls handled before it keep their new texts.
        if (kind == LangTarget::Kind::Missing)
            return QStringLiteral("Δεν υπάρχει στοιχείο ελέγχου με το όνομα ") + t;

        QString value;
        if (!in.next(value) || !in.next(value)) // the value opener, then the first value line
            return kPastEnd;
        // An empty property has its closing marker where the value would be, and the control's
        // present text is kept.
        if (value.trimmed() != kEndProperty) {
            switch (kind) {
            case LangTarget::Kind::MultiLineText: {
                QStringList lines{value};
                QString more;
                // Reaching the end of the file here is not reported at once; the read of the
                // tooltip opener below then fails with kPastEnd.
                while (in.next(more) && more.trimmed() != kEndProperty)
                    lines << more;
                // The line ends were lost in splitting the file, so they are put back between the
                // lines.
                window.setControlText(name, index, lines.join(QStringLiteral("\r\n")));
                break;
            }
            case LangTarget::Kind::List: {
                int item = 0;
                QString more = value;
                // The first value is already known not to be the closing marker, so it is stored
                // before the next line is read. Items count from 0.
                do {
                    if (!window.setListItem(name, index, item, more))
                        return QStringLiteral("Η λίστα ") + t + QStringLiteral(" δεν έχει στοιχείο ") + QString::number(item);
                    ++item;
                    if (!in.next(more))
                        return kPastEnd;
                } while (more.trimmed() != kEndProperty);
                break;
            }
            case LangTarget::Kind::SingleLineText:
            case LangTarget::Kind::Captioned: {
                window.setControlText(name, index, value);
                QString closing;
                // The line after the value is taken as the closing marker without being compared.
                if (!in.next(closing))
                    return kPastEnd;
                break;
            }
            // Missing has already returned above; a control without a caption must not be given a
            // text.
            case LangTarget::Kind::NoCaption:
            case LangTarget::Kind::Missing:
                return QStringLiteral("Το στοιχείο ελέγχου ") + t + QStringLiteral(" δεν έχει κείμενο");
            }
        }
        QString tip;
        if (!in.next(tip) || !in.next(tip)) // the tooltip opener, then the tooltip or its closing line
            return kPastEnd;
        // For an empty tooltip the line just read is the closing marker itself, so there is no
        // further one to consume.
        if (tip.trimmed() != kEndTooltip) {
            if (!window.setToolTip(name, index, tip))
                return QStringLiteral("Το στοιχείο ελέγχου ") + t + QStringLiteral(" δεν έχει συμβουλή οθόνης");
            QString closing;
            if (!in.next(closing))
                return kPastEnd;
        }
        // The end of the file after a complete control counts as the end of the section, unlike an
        // end in the middle of one.
        if (!in.next(line))
            return QString();
    }
}

} // namespace

void CLang::error(const QString &text) const
{
    // Without an error box the message is dropped and the caller carries on.
    if (m_errorBox)
        m_errorBox(text);
}

void CLang::setUp(const QString &folder)
{
    const QString base = PathUtil::addTrailingSlash(folder);
    // Set before loadMessages(), which opens this path again for the translations.
    m_langPath = base + QStringLiteral("_lang.dat");
    m_exists = QFileInfo::exists(m_langPath);
    if (m_exists)
        loadMessages(base);
}

void CLang::loadMessages(const QString &folder)
{
    const QString msgPath = folder + QStringLiteral("_msg.dat");
    // Without _msg.dat there are no messages to translate, and nothing is reported.
    if (!QFileInfo::exists(msgPath))
        return;
    QString why;
    LineReader msg;
    if (!msg.open(msgPath, &why)) {
        error(QStringLiteral("Error on load_MESSAGE_FILES: ") + why);
        return;
    }
    const QStringList &lines = msg.lines();
    // The whole line must match here, blanks included. Without the marker the result is -1, so
    // mid(0) below takes every line of the file.
    const int marker = lines.indexOf(QStringLiteral("[START MESSAGES]"));
    m_sourceMessages += lines.mid(marker + 1);

    LineReader lang;
    if (!lang.open(m_langPath, &why)) {
        error(QStringLiteral("Error on load_MESSAGE_FILES: ") + why);
        return;
    }
    QString line;
    // The outer loop goes on after an end marker, so messages from several sections are gathered
    // in file order.
    while (lang.next(line)) {
        if (line.trimmed() != kStartMessages)
            continue;
        while (lang.next(line) && line.trimmed() != kEndMessages)
            m_translatedMessages << line;
    }
    // Only reported: both lists stay as they were read.
    if (m_sourceMessages.size() != m_translatedMessages.size())
        error(QStringLiteral("_msg.dat or _lang.dat have unequal number of messages!"));
}

void CLang::translateWindow(LangTarget &window) const
{
    if (!m_exists)
        return;
    LineReader in;
    QString description;
    // The section is applied only if the file opened, and its result replaces the description, so
    // one message serves both kinds of failure.
    if (!in.open(m_langPath, &description) || !(description = applySection(in, window)).isEmpty())
        error(QStringLiteral("Load_from_Lang_File:") + window.windowName() + QStringLiteral(" - ") + description);
}

} // namespace brenvo
