// Writes a ChartProgram as one self-contained Python 3 program (standard library only) that
// behaves as a run of the chart does: the runtime in a marked block at the top, one function
// per chart, each block a statement commented with its caption.
#pragma once

#include "codegen/chartprogram.h"

#include <QString>

namespace brenvo {

class PythonExporter
{
public:
    // The program's text for the chart at chartPath and the charts it calls. False, with the
    // reason in *error, when the chart cannot be read.
    static bool exportChart(const QString &chartPath, QString &program, QString *error);
    // Writes it to outPath (UTF-8). False, with the reason in *error, on failure.
    static bool exportToFile(const QString &chartPath, const QString &outPath, QString *error);
    // Writes a program's text to outPath (UTF-8), as every code export does. False, with the
    // reason in *error, on failure.
    static bool saveProgram(const QString &outPath, const QString &program, QString *error);

    // The program's text for an analysed chart program.
    static QString write(const ChartProgram &program);

    // A Python string literal holding the text exactly.
    static QString literal(const QString &text);
    // The text as it can stand in a comment (one line, printable characters only).
    static QString commentText(const QString &text);
    // Whether a variable name can be written as a Python name in the exported program.
    static bool isPythonName(const QString &name);
};

} // namespace brenvo
