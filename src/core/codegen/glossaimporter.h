// Reading a ΓΛΩΣΣΑ program of the lesson's subset into a chart that behaves like it: each
// statement becomes blocks (an expression a block cannot hold in one operation is split over
// several, through temporary variables βοηθ1, βοηθ2, ...), loops become decisions with lines
// back, and the chart is laid out. The program is untrusted: its size and nesting are bounded,
// and the first fault ends the reading with a Greek message naming «γραμμή N».
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace brenvo {

class Document;
class TextMeasurer;

class GlossaImporter
{
public:
    // The largest program read, in characters, and the deepest nesting of statements and
    // expressions.
    static constexpr int kMaxText = 1 << 20;
    static constexpr int kMaxDepth = 64;

    // One chart made from the program: the main program first, then one per subprogram, each
    // to be saved as NAME.brv in one folder (a call block names the chart it calls).
    struct Chart {
        QString name;                  // the program's or subprogram's name, as written
        std::unique_ptr<Document> doc; // its blocks and lines, laid out
    };

    // The charts of the program, their blocks measured by measurer. False with the reason in
    // *error, and no chart.
    static bool importProgram(const QString &program, const TextMeasurer *measurer, std::vector<Chart> *charts,
                              QString *error);

    // Reads the program file (UTF-8) and writes its main chart to outPath and each subprogram's
    // chart beside it as NAME.brv, each beside its target and renamed over it. Nothing is written
    // when the program has a fault or a chart would replace the program itself or another
    // output. False with the reason (Greek) in *error; *written lists the files written.
    static bool importToFile(const QString &programPath, const QString &outPath, const TextMeasurer *measurer,
                             QStringList *written, QString *error);
};

} // namespace brenvo
