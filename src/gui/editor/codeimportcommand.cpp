// ΓΛΩΣΣΑ import command of the editor.
#include "editor/codeimportcommand.h"

#include "codegen/glossaimporter.h"
#include "editor/filecommands.h"
#include "editor/fonttextmeasurer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace brenvo {

bool CodeImportCommand::run(QWidget *parent, FileCommands &files, const QString &folder, const PathChooser &choose)
{
    // Asked before any path is chosen, so declining leaves nothing written.
    if (!files.confirmSaveChanges())
        return false;
    const QString program = choose ? choose(parent, false, folder)
                                   : QFileDialog::getOpenFileName(parent, tr("Εισαγωγή από ΓΛΩΣΣΑ"), folder,
                                                                  tr("ΓΛΩΣΣΑ (*.glo *.gls);;Όλα τα αρχεία (*)"));
    if (program.isEmpty())
        return false;
    const QFileInfo info(program);
    // Only the last extension is replaced, and the folder is kept: "sort.v2.glo" suggests
    // "sort.v2.brv" beside the program.
    const QString suggested = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".brv");
    QString chart = choose ? choose(parent, true, suggested)
                           : QFileDialog::getSaveFileName(parent, tr("Αποθήκευση διαγράμματος"), suggested,
                                                          tr("Διαγράμματα (*.brv)"));
    if (chart.isEmpty())
        return false;
    // Added only when the name has no extension at all: "sort" becomes "sort.brv", while
    // "sort.txt" is kept as typed.
    if (QFileInfo(chart).suffix().isEmpty())
        chart += QStringLiteral(".brv");
    FontTextMeasurer measurer;
    QString error;
    // On failure the reason is shown and the command ends before openChart(), so the editor keeps
    // its present chart.
    if (!GlossaImporter::importToFile(program, chart, &measurer, nullptr, &error)) {
        QMessageBox::warning(parent, tr("Εισαγωγή από ΓΛΩΣΣΑ"), tr("Το πρόγραμμα δεν έγινε διάγραμμα: ") + error);
        return false;
    }
    // The chart is already on disk here, so false from this call means it was written but not
    // opened.
    return files.openChart(chart);
}

} // namespace brenvo
