// The Java Swing source made from a window definition ("GuiTest.java"): a frame with the
// window's buttons and text areas at their places and an empty event branch for each.
#pragma once

#include <QString>

namespace brenvo {

class JavaSourceWriter
{
public:
    // The whole source, lines ended by CR LF. Sizes and positions are converted with the given
    // twips per pixel; frameExtraHeight (pixels) is added to the frame's height. Names that are
    // not Java identifiers are made into ones, texts become valid string literals, and every
    // character outside ASCII is written as a \uXXXX escape.
    static QString generate(const QString &sizeText, const QString &objectsText,
                            double twipsPerPixel, double frameExtraHeight);
    // Writes the source to the file (ASCII, so the same in any 8-bit code page). False with
    // *error set when the file cannot be written.
    static bool writeFile(const QString &path, const QString &source, QString *error);

    static QString fileName() { return QStringLiteral("GuiTest.java"); }
    static QString completionMessage();

    // A Java string literal's contents for the text, and a Java identifier for the name.
    static QString javaStringContents(const QString &text);
    static QString javaIdentifier(const QString &name);
};

} // namespace brenvo
