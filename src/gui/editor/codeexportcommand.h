// The editor's "Εξαγωγή κώδικα Python..." command: asks where to write the program, exports the
// chart's file (and the charts it calls) and reports a failure to the user.
#pragma once

#include <QCoreApplication>

#include <QString>
#include <functional>

class QWidget;

namespace brenvo {

class Document;

class CodeExportCommand
{
    Q_DECLARE_TR_FUNCTIONS(CodeExportCommand) // messages go through the language files' table

public:
    // Chooses the output path; the empty text cancels. The default asks with a save dialog.
    using PathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    // Runs the command for the chart of doc. Returns true when a program was written.
    static bool run(QWidget *parent, const Document &doc, const PathChooser &choose = PathChooser());
};

} // namespace brenvo
