// Trace table worksheet command.
#include "editor/worksheetcommand.h"

#include "editor/chartimageexporter.h"
#include "editor/chartprinter.h"
#include "editor/frmmain.h"
#include "editor/printcommands.h"
#include "editor/traceworksheet.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace brenvo {

namespace {

// What the worksheet's pages carry besides the chart.
ChartPrinter::Options worksheetOptions(frmMain &window, int rows)
{
    const QString file = window.document().sCurrentFile();
    // A chart without a file is named by the window caption. Otherwise the table's heading drops
    // the last suffix ("a.b.txt" gives "a.b"), while the page title below keeps the full file
    // name.
    const QString name = file.isEmpty() ? window.document().windowCaption() : QFileInfo(file).completeBaseName();
    ChartPrinter::Options options;
    options.header = true;
    options.title = file.isEmpty() ? name : QFileInfo(file).fileName();
    options.date = ChartPrinter::today();
    const QStringList columns = TraceWorksheet::columns(window.document());
    // The function is returned inside options and runs after this scope has ended, so it captures
    // copies and no references.
    options.appendix = [name, columns, rows](QPainter &painter, const QSizeF &room) {
        TraceWorksheet::draw(painter, room, QStringLiteral("Πίνακας τιμών: ") + name, columns, rows);
    };
    return options;
}

} // namespace

WorksheetCommand::WorksheetCommand(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    QMenu *menu = window.mnuFile();
    m_mnuWorksheet = new QAction(QStringLiteral("Φύλλο πίνακα τιμών..."), &window);
    m_mnuWorksheet->setObjectName(QStringLiteral("mnuWorksheet"));
    // Right after the other paper commands.
    QAction *before = nullptr;
    const QList<QAction *> actions = menu->actions();
    // The index is -1 when there are no print commands or their PDF action is not in this menu.
    const int at = window.printCommands() ? actions.indexOf(window.printCommands()->mnuExportPdf()) : -1;
    if (at >= 0 && at + 1 < actions.size())
        before = actions.at(at + 1);
    // With the PDF action at index 5 the new one goes in front of index 6. If before is still
    // null, because the PDF action is last or was not found, insertAction() appends to the end of
    // the menu.
    menu->insertAction(before, m_mnuWorksheet);
    connect(m_mnuWorksheet, &QAction::triggered, this, &WorksheetCommand::run);
}

void WorksheetCommand::run()
{
    QDialog dialog(&m_window);
    dialog.setObjectName(QStringLiteral("frmWorksheet"));
    dialog.setWindowTitle(QStringLiteral("Φύλλο πίνακα τιμών"));
    auto *rows = new QSpinBox(&dialog);
    rows->setObjectName(QStringLiteral("spinRows"));
    // The spin box keeps the count between 1 and 60, so a run from this dialog cannot ask for an
    // empty table.
    rows->setRange(1, 60);
    rows->setValue(20);
    auto *form = new QFormLayout(&dialog);
    form->addRow(tr("Γραμμές του πίνακα:"), rows);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton *print = buttons->addButton(tr("Εκτύπωση..."), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("cmdPrint"));
    QPushButton *pdf = buttons->addButton(tr("Εξαγωγή σε PDF..."), QDialogButtonBox::AcceptRole);
    pdf->setObjectName(QStringLiteral("cmdPdf"));
    form->addRow(buttons);
    QPushButton *chosen = nullptr;
    // Both buttons have the accept role, so the box's accepted() signal could not tell them apart;
    // clicked() passes the button itself. Capturing locals by reference works because exec() below
    // returns before they go out of scope.
    connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *b) {
        chosen = qobject_cast<QPushButton *>(b);
        if (chosen == print || chosen == pdf)
            dialog.accept();
        else
            dialog.reject();
    });
    // Cancel and closing the window both end here. Past this point chosen is either print or pdf.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (chosen == print) {
        QPrinter printer;
        QPrintDialog printDialog(&printer, &m_window);
        if (printDialog.exec() != QDialog::Accepted)
            return;
        // Set after the print dialog, so it replaces whatever resolution the dialog left in the
        // printer.
        printer.setResolution(ChartImageExporter::textDpi());
        // The dialog is hidden by now but still exists, so the spin box can still be read.
        if (!ChartPrinter::print(*m_window.scene(), printer, worksheetOptions(m_window, rows->value()), &error))
            QMessageBox::warning(&m_window, m_window.document().sTitle().trimmed(), tr("Σφάλμα στην εκτύπωση: ") + error);
        return;
    }
    QString path = QFileDialog::getSaveFileName(&m_window, tr("Φύλλο πίνακα τιμών"), QString(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // "table" becomes "table.pdf", while a name that already has a suffix, whatever it is, stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (!writePdf(path, rows->value(), &error))
        QMessageBox::warning(&m_window, m_window.document().sTitle().trimmed(), tr("Σφάλμα στην εξαγωγή PDF: ") + error);
}

bool WorksheetCommand::writePdf(const QString &path, int rows, QString *error)
{
    // Lets a check report and return in one statement; error may be null, in which case the reason
    // is dropped.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(path);
    // Refuses a path that exists as something other than a file, such as a folder. A path that
    // does not exist yet passes, and so does an existing file.
    if (target.exists() && !target.isFile())
        return fail(tr("Το %1 δεν είναι κανονικό αρχείο.").arg(path));
    return ChartPrinter::writePdfFile(*m_window.scene(), path, worksheetOptions(m_window, rows), error);
}

} // namespace brenvo
