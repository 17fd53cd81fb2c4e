// The window definition carried by a window block: the field reader, the numbers of the
// definition, the three texts (size, objects, events) read into plain values, and their writer.
#pragma once

#include <QList>
#include <QString>

namespace brenvo {

class cBlock;

// The four kinds of window object, in the order of the designer's add buttons.
enum class ControlType { Button, TextArea, Picture, TextBox };

// One object record of the objects text, as read (numbers still texts are resolved by readObjects).
struct WindowObjectRecord {
    QString type;      // type code as written ("BUTTON", "TAREA", "PIC", "TBOX"; anything else is unknown)
    QString name;      // the object's name
    QString text;      // caption or contents; empty for a picture
    int x = 0;         // left edge, twips
    int y = 0;         // top edge, twips
    int w = 0;         // width, twips (0 or less: keep the template's)
    int h = 0;         // height, twips (0 or less: keep the template's)
    QString function1; // left-click flow
    QString function2; // right-click flow
    bool overflow = false; // one of the four numbers did not fit in 16 bits
};

class WindowDefinition
{
public:
    // The size of a new window, twips.
    static constexpr int kNewWidth = 4365;
    static constexpr int kNewHeight = 3585;

    // Takes the next "|"-closed field off the text. Without a "|" left, returns the empty text
    // and leaves the text as it is (a last field lacking its "|" is never returned).
    static QString nextField(QString &text);

    // A numeric field: its leading number rounded to the nearest integer (ties to even). Sets
    // *overflow when that is outside the 16-bit signed range (the result is then 0).
    static int readNumber(const QString &field, bool *overflow);
    // A size field: the leading number as it stands.
    static double readSize(const QString &field);

    // Type code <-> kind. False for a code that is not one of the four (exact upper case).
    static bool typeFromCode(const QString &code, ControlType *type);
    static QString typeCode(ControlType type);

    // The size text: client width and height in twips.
    static void readSizeText(QString text, double *width, double *height);
    static QString writeSizeText(int width, int height);
    // The events text: on-load and on-resize flow names.
    static void readEventsText(QString text, QString *onLoad, QString *onResize);
    static QString writeEventsText(const QString &onLoad, const QString &onResize);
    // The object records of an objects text, up to the first empty type field.
    static QList<WindowObjectRecord> readObjects(QString text);
    // One object record, every field closed by "|".
    static QString writeObject(const WindowObjectRecord &r);

    // The three texts of a whole definition.
    struct Texts {
        QString size;    // zParam1
        QString objects; // zParam2
        QString events;  // zParam3
    };
    static Texts compose(int width, int height, const QList<WindowObjectRecord> &objects,
                         const QString &onLoad, const QString &onResize);
    // Writes a definition into a block: action "WINDOW", the three texts, the caption anew.
    static void writeToBlock(cBlock &block, const Texts &texts);
};

} // namespace brenvo
