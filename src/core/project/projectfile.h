// Reading and writing ".brv" project files: the line-oriented layout of blocks and lines, the
// escaping of line breaks in parameters, and the failure messages a load reports.
#pragma once

#include <QString>

namespace brenvo {

class Document;

class ProjectFile
{
public:
    // Replaces the chart of doc by the file sFILE. Returns true when the whole chart was read;
    // on failure the reason has gone to doc's message window and what was read stays loaded,
    // untitled. A path that does not exist returns false and changes nothing.
    static bool load_FILE(Document &doc, const QString &sFILE);
    // What a successful load sets last: the current file, the caption, the base folder and the
    // clean state.
    static void setLoadedFile(Document &doc, const QString &sFILE);

    // Writes the chart of doc to path through a temporary file renamed into place, so a failed
    // save leaves the previous file intact. Clears bModified on success; on failure returns false
    // with the system's description in *error.
    static bool save_FILE(Document &doc, const QString &path, QString *error = nullptr);

    // The text of the project file for doc (CR LF line ends), before encoding.
    static QString serialize(const Document &doc);

    // Replaces the chart of doc by a chart text serialize() made (a run's step taken back), without
    // touching any file or the document's file state. False when the text did not read whole.
    static bool restoreChart(Document &doc, const QString &text);

    // The separator between a number and its label: seven blanks, a TAB and " <--".
    static QString separator();
};

} // namespace brenvo
