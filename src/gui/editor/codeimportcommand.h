// The editor's "Εισαγωγή από ΓΛΩΣΣΑ..." command: asks for a ΓΛΩΣΣΑ program and for the chart to
// make of it, writes the chart (and one chart per subprogram beside it) and opens it, or says
// at which line the program cannot become a chart.
#pragma once

#include <QCoreApplication>

#include <QString>
#include <functional>

class QWidget;

namespace brenvo {

class FileCommands;

class CodeImportCommand
{
    Q_DECLARE_TR_FUNCTIONS(CodeImportCommand) // messages go through the language files' table

public:
    // Chooses the program (save false) and the chart to write (save true, with a suggestion);
    // the empty text cancels. The default asks with file dialogs.
    using PathChooser = std::function<QString(QWidget *parent, bool save, const QString &suggested)>;

    // Runs the command after the unsaved-changes question. True when a chart was made and opened.
    static bool run(QWidget *parent, FileCommands &files, const QString &folder, const PathChooser &choose = PathChooser());
};

} // namespace brenvo
