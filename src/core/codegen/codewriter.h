// Writes the structured program of a chart (CodeProgram) as ΓΛΩΣΣΑ, as the textbook's pseudo-code
// or as readable Python. All three print the same tree; only their words differ. Every line of the text remembers
// the block it stands for, so that a view of the code can follow the run.
#pragma once

#include "codegen/codeprogram.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

// What one line of the written text stands for.
struct CodeLine {
    int subprogram = -1;  // index in CodeProgram::subprograms(), -1 outside them
    int chart = -1;       // ChartProgram chart of that subprogram
    int block = -1;       // node of the chart's flow graph, -1 for frame lines
    CodeStatement::Mark mark = CodeStatement::Mark::None;
    QString why;          // the line's note, for marked lines
};

struct CodeText {
    QString text;                // UTF-8 ready text, LF line ends
    std::vector<CodeLine> lines; // one per line of text
};

class CodeWriter
{
public:
    enum class Language {
        Glossa,
        Pseudocode,
        Python // plain Python 3 of the same structure: the program a student would write next
    };

    static CodeText write(const CodeProgram &program, Language language);

    // The language an output file's suffix asks for: .glo and .gls ΓΛΩΣΣΑ, .alg pseudo-code.
    static bool languageOf(const QString &path, Language *language);

    // The text for the chart at chartPath and the charts it calls; *notes gets the places written
    // with copies, flags, state variables or as near as the language allows. False, with the
    // reason in *error, when the chart cannot be read.
    static bool exportChart(const QString &chartPath, Language language, QString &text, QStringList *notes,
                            QString *error);
    // Writes it to outPath (UTF-8, LF), in the language of outPath's suffix (.py: readable Python).
    static bool exportToFile(const QString &chartPath, const QString &outPath, QStringList *notes, QString *error);

    // A text as a literal of the language: single quotes, double quotes when it holds a single one.
    static QString literal(const QString &text);
};

} // namespace brenvo
