// Reading and writing ".brv" project files: the line-oriented layout of blocks and lines, the
// escaping of line breaks in parameters, and the failure messages a load reports.
#pragma once

#include <QString>
#include <vector>

namespace brenvo {

class Document;
class cBlock;
class cLine;

class ProjectFile
{
public:
    // Replaces the chart of doc by the file sFILE. Returns true when the whole chart was read;
    // on failure the reason has gone to doc's message window and what was read stays loaded,
    // untitled. A path that does not exist returns false and changes nothing. *unmarkedUtf8
    // (when given) tells whether the file was UTF-8 without a byte-order mark (read as UTF-8).
    static bool load_FILE(Document &doc, const QString &sFILE, bool *unmarkedUtf8 = nullptr);
    // The notice the editor shows after loading such a file.
    static QString unmarkedUtf8Notice(const QString &sFILE);
    // What a successful load sets last: the current file, the caption, the base folder and the
    // clean state.
    static void setLoadedFile(Document &doc, const QString &sFILE);

    // Writes the chart of doc to path through a temporary file renamed into place, so a failed
    // save leaves the previous file intact. Clears bModified on success; on failure returns false
    // with the system's description in *error.
    static bool save_FILE(Document &doc, const QString &path, QString *error = nullptr);

    // Writes the chart of doc to path as SafeFile does (beside, then renamed over a regular file;
    // never replacing what is not one), leaving the document's file state alone: the outputs of
    // the command line. False with the reason (Greek) in *error.
    static bool writeChart(const Document &doc, const QString &path, QString *error = nullptr);

    // The text of the project file for doc (CR LF line ends), before encoding.
    static QString serialize(const Document &doc);
    // The text of a project file holding just these blocks and lines, in this order.
    static QString serialize(const std::vector<cBlock *> &blocks, const std::vector<cLine *> &lines);

    // How reading a chart's text ended.
    enum class ReadOutcome {
        Read,      // the whole chart was read
        NotAChart, // the first line lacks the "<--SHAPES" signature; nothing was read
        Failed     // reading stopped at a fault, described in *description
    };
    // Reads a chart text (decoded, line ends CR LF or LF) into doc's chart, adding to what is
    // there, with the same checks and limits as load_FILE; reports nothing itself. Used by
    // load_FILE and by whatever reads charts from elsewhere (the clipboard).
    static ReadOutcome readChartText(Document &doc, const QString &text, QString *description = nullptr);

    // Replaces the chart of doc by a chart text serialize() made (a run's step taken back), without
    // touching any file or the document's file state. False when the text did not read whole.
    static bool restoreChart(Document &doc, const QString &text);

    // The separator between a number and its label: seven blanks, a TAB and " <--".
    static QString separator();
};

} // namespace brenvo
