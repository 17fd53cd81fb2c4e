// Python export command of the editor.
#include "editor/codeexportcommand.h"

#include "codegen/pythonexporter.h"
#include "project/document.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace brenvo {

bool CodeExportCommand::run(QWidget *parent, const Document &doc, const PathChooser &choose)
{
    const QString title = doc.sTitle().trimmed();
    const QString chart = doc.sCurrentFile();
    // The program is made from the chart's file, as a run reads the charts it calls.
    if (chart.isEmpty()) {
        QMessageBox::information(parent, title, tr("Αποθηκεύστε πρώτα το διάγραμμα: ο κώδικας εξάγεται από το αρχείο του."));
        return false;
    }
    if (doc.bModified()
        && QMessageBox::question(parent, title,
                                 tr("Το διάγραμμα έχει αλλαγές που δεν αποθηκεύτηκαν.\nΝα εξαχθεί όπως είναι "
                                    "αποθηκευμένο στο αρχείο;"),
                                 QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
        return false;

    const QFileInfo info(chart);
    const QString suggested = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".py");
    QString path = choose ? choose(parent, suggested)
                          : QFileDialog::getSaveFileName(parent, tr("Εξαγωγή κώδικα Python"), suggested,
                                                         QStringLiteral("Python (*.py)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".py");
    QString error;
    if (!PythonExporter::exportToFile(chart, path, &error)) {
        QMessageBox::warning(parent, title, tr("Σφάλμα στην εξαγωγή κώδικα: ") + error);
        return false;
    }
    return true;
}

} // namespace brenvo
