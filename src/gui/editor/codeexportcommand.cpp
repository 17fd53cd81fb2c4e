// Python export command of the editor.
#include "editor/codeexportcommand.h"

#include "codegen/codewriter.h"
#include "codegen/pythonexporter.h"
#include "project/document.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace brenvo {

bool CodeExportCommand::run(QWidget *parent, const Document &doc, const PathChooser &choose)
{
    return run(parent, doc, Target::Python, choose);
}

bool CodeExportCommand::run(QWidget *parent, const Document &doc, Target target, const PathChooser &choose)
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
    const QString suffix = target == Target::Python ? QStringLiteral(".py")
        : target == Target::Glossa                  ? QStringLiteral(".glo")
                                                    : QStringLiteral(".alg");
    const QString suggested = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + suffix;
    QString path;
    if (choose)
        path = choose(parent, suggested);
    else if (target == Target::Python)
        path = QFileDialog::getSaveFileName(parent, tr("Εξαγωγή κώδικα Python"), suggested, QStringLiteral("Python (*.py)"));
    else if (target == Target::Glossa)
        path = QFileDialog::getSaveFileName(parent, tr("Εξαγωγή κώδικα ΓΛΩΣΣΑ"), suggested,
                                            tr("ΓΛΩΣΣΑ (*.glo *.gls)"));
    else
        path = QFileDialog::getSaveFileName(parent, tr("Εξαγωγή ψευδοκώδικα"), suggested, tr("Ψευδοκώδικας (*.alg)"));
    if (path.isEmpty())
        return false;
    CodeWriter::Language language = CodeWriter::Language::Glossa;
    if (target != Target::Python && !CodeWriter::languageOf(path, &language))
        path += suffix; // the suffix says the language
    else if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    QString error;
    QStringList notes;
    const bool written = target == Target::Python ? PythonExporter::exportToFile(chart, path, &error)
                                                  : CodeWriter::exportToFile(chart, path, &notes, &error);
    if (!written) {
        QMessageBox::warning(parent, title, tr("Σφάλμα στην εξαγωγή κώδικα: ") + error);
        return false;
    }
    if (!notes.isEmpty())
        QMessageBox::information(parent, title,
                                 tr("Ο κώδικας γράφτηκε. Σημεία που γράφτηκαν αλλιώς από το διάγραμμα:") + QStringLiteral("\n\n")
                                     + notes.join(QLatin1Char('\n')));
    return true;
}

} // namespace brenvo
