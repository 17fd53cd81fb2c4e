// The editor's "Εξαγωγή κώδικα Python...", "Εξαγωγή κώδικα ΓΛΩΣΣΑ..." and "Εξαγωγή ψευδοκώδικα..."
// commands: ask where to write the program, export the chart's file (and the charts it calls) and
// report a failure, or the places written another way than block for block, to the user.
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

    // The language a command writes.
    enum class Target { Python, Glossa, Pseudocode };

    // Runs the command for the chart of doc. Returns true when a program was written.
    static bool run(QWidget *parent, const Document &doc, const PathChooser &choose = PathChooser());
    static bool run(QWidget *parent, const Document &doc, Target target, const PathChooser &choose = PathChooser());
};

} // namespace brenvo
