// Reading and writing the three texts of a window block.
#include "windows/windowdefinition.h"

#include "engine/numbertext.h"
#include "model/cblock.h"

#include <cmath>

namespace brenvo {

namespace {
// Converts between the three "|"-closed texts of a window block and plain values. Reading works by
// taking fields off the front of a text with nextField, so the order of the calls is the format,
// and the writers must put out fields in the same order. The readers take their text by value,
// which leaves the caller's string whole. compose builds all three texts, and writeToBlock stores
// them in the block.
const QChar kSep = QLatin1Char('|');
}

QString WindowDefinition::nextField(QString &text)
{
    const int at = int(text.indexOf(kSep));
    if (at < 0)
        return QString();
    const QString field = text.left(at);
    // Removes the field and its separator: "120|80|" returns "120" and leaves "80|".
    text.remove(0, at + 1);
    return field;
}

int WindowDefinition::readNumber(const QString &field, bool *overflow)
{
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(NumberText::readLenient(field)); // default rounding: ties to even
    // Tested after rounding, so 32767.4 fits while 32767.5 becomes 32768 and overflows. Infinity
    // and NaN count as overflow too.
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0) {
        // Set but never cleared here, so one flag can gather the result of several fields; the
        // caller must start it at false.
        if (overflow)
            *overflow = true;
        return 0;
    }
    return int(v);
}

double WindowDefinition::readSize(const QString &field)
{
    const double v = NumberText::readLenient(field);
    // Neither rounded nor limited to 16 bits, unlike readNumber; a value that is not finite
    // becomes 0.
    return std::isfinite(v) ? v : 0.0;
}

bool WindowDefinition::typeFromCode(const QString &code, ControlType *type)
{
    static const struct { const char *code; ControlType type; } kTypes[] = {
        {"BUTTON", ControlType::Button},
        {"TAREA", ControlType::TextArea},
        {"PIC", ControlType::Picture},
        {"TBOX", ControlType::TextBox},
    };
    for (const auto &t : kTypes) {
        if (code == QLatin1String(t.code)) {
            // A null type is allowed, for callers that only ask whether the code is known.
            if (type)
                *type = t.type;
            return true;
        }
    }
    return false;
}

QString WindowDefinition::typeCode(ControlType type)
{
    switch (type) {
    case ControlType::Button: return QStringLiteral("BUTTON");
    case ControlType::TextArea: return QStringLiteral("TAREA");
    case ControlType::Picture: return QStringLiteral("PIC");
    case ControlType::TextBox: return QStringLiteral("TBOX");
    }
    return QString();
}

void WindowDefinition::readSizeText(QString text, double *width, double *height)
{
    // Both fields are taken before either pointer is tested, so a caller may pass null for the one
    // it does not want.
    const double w = readSize(nextField(text));
    const double h = readSize(nextField(text));
    if (width)
        *width = w;
    if (height)
        *height = h;
}

QString WindowDefinition::writeSizeText(int width, int height)
{
    return QString::number(width) + kSep + QString::number(height) + kSep;
}

void WindowDefinition::readEventsText(QString text, QString *onLoad, QString *onResize)
{
    const QString load = nextField(text);
    const QString resize = nextField(text);
    if (onLoad)
        *onLoad = load;
    if (onResize)
        *onResize = resize;
}

QString WindowDefinition::writeEventsText(const QString &onLoad, const QString &onResize)
{
    return onLoad + kSep + onResize + kSep;
}

QList<WindowObjectRecord> WindowDefinition::readObjects(QString text)
{
    QList<WindowObjectRecord> out;
    for (;;) {
        WindowObjectRecord r;
        r.type = nextField(text);
        // Also ends the loop when no "|" is left, as nextField then returns an empty text. A
        // record cut short is still appended, with empty texts and whatever its missing numbers
        // read as.
        if (r.type.isEmpty())
            break;
        r.name = nextField(text);
        r.text = nextField(text);
        r.x = readNumber(nextField(text), &r.overflow);
        r.y = readNumber(nextField(text), &r.overflow);
        r.w = readNumber(nextField(text), &r.overflow);
        r.h = readNumber(nextField(text), &r.overflow);
        r.function1 = nextField(text);
        r.function2 = nextField(text);
        out.append(r);
    }
    return out;
}

QString WindowDefinition::writeObject(const WindowObjectRecord &r)
{
    QString s;
    // Nine fields in the order readObjects takes them, for example "BUTTON|ok|Go|10|20|0|0|f||"
    // with an empty right-click flow.
    for (const QString &f : {r.type, r.name, r.text, QString::number(r.x), QString::number(r.y),
                             QString::number(r.w), QString::number(r.h), r.function1, r.function2}) {
        s += f;
        s += kSep;
    }
    return s;
}

WindowDefinition::Texts WindowDefinition::compose(int width, int height, const QList<WindowObjectRecord> &objects,
                                                  const QString &onLoad, const QString &onResize)
{
    Texts t;
    t.size = writeSizeText(width, height);
    for (const WindowObjectRecord &r : objects)
        t.objects += writeObject(r);
    t.events = writeEventsText(onLoad, onResize);
    return t;
}

void WindowDefinition::writeToBlock(cBlock &block, const Texts &texts)
{
    block.zAction = QStringLiteral("WINDOW");
    block.zParam1 = texts.size;
    block.zParam2 = texts.objects;
    block.zParam3 = texts.events;
    block.setCaptionToAction();
}

} // namespace brenvo
