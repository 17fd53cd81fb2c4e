// Print commands.
#include "editor/printcommands.h"

#include "editor/chartimageexporter.h"
#include "editor/chartprinter.h"
#include "editor/filecommands.h"
#include "editor/frmmain.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace brenvo {

// Adds the print, preview and PDF entries to the File menu and carries them out. Printing and
// preview go through printOn(), the PDF export through writePdf(); both fill the same options from
// m_header and headerTitle() and hand the window's scene to ChartPrinter. The check boxes from
// headerBox() write to m_header as they are toggled, so a choice holds even when its dialog is
// then cancelled. The window's file commands must exist before construction for the entries to
// find their place in the menu.
PrintCommands::PrintCommands(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    QMenu *menu = window.mnuFile();
    // Right after "Αποθήκευση ως...", before whatever follows it.
    QAction *before = nullptr;
    const QList<QAction *> actions = menu->actions();
    const QAction *saveAs = window.fileCommands() ? window.fileCommands()->mnuSaveAs() : nullptr;
    // Gives -1 when the entry is missing; `before` then stays null, as it does when the entry is
    // last, and insertAction() appends to the menu.
    const int at = actions.indexOf(const_cast<QAction *>(saveAs));
    if (at >= 0 && at + 1 < actions.size())
        before = actions.at(at + 1);
    // Each new entry goes in front of the same action, so the entries end up in the order of these
    // calls. With the save entry at index 3, they take 4, 5 and 6.
    auto action = [&](const char *name, const char *text) {
        auto *a = new QAction(QString::fromUtf8(text), &window);
        a->setObjectName(QString::fromLatin1(name));
        menu->insertAction(before, a);
        return a;
    };
    m_mnuPrint = action("mnuPrint", "Εκτύπωση...");
    m_mnuPrintPreview = action("mnuPrintPreview", "Προεπισκόπηση εκτύπωσης...");
    m_mnuExportPdf = action("mnuExportPdf", "Εξαγωγή σε PDF...");
    connect(m_mnuPrint, &QAction::triggered, this, &PrintCommands::print);
    connect(m_mnuPrintPreview, &QAction::triggered, this, &PrintCommands::printPreview);
    connect(m_mnuExportPdf, &QAction::triggered, this, &PrintCommands::exportPdf);
}

QString PrintCommands::headerTitle() const
{
    // A chart without a file yet is headed by the window caption instead; otherwise the folder is
    // dropped and the suffix kept.
    const QString file = m_window.document().sCurrentFile();
    return file.isEmpty() ? m_window.document().windowCaption() : QFileInfo(file).fileName();
}

QCheckBox *PrintCommands::headerBox(QWidget *parent)
{
    auto *box = new QCheckBox(QStringLiteral("Κεφαλίδα με όνομα αρχείου και ημερομηνία"), parent);
    box->setObjectName(QStringLiteral("chkPrintHeader"));
    // Set before the connection below, so showing the current state does not count as a change by
    // the user.
    box->setChecked(m_header);
    connect(box, &QCheckBox::toggled, this, [this](bool on) { m_header = on; });
    return box;
}

bool PrintCommands::printOn(QPrinter &printer, QString *error)
{
    // A canvas pixel is one printer unit, so that fonts come out as on the canvas.
    printer.setResolution(ChartImageExporter::textDpi());
    ChartPrinter::Options options;
    // Read anew on each call, so a preview that is refreshed picks up a header switch changed
    // since the last one.
    options.header = m_header;
    options.title = headerTitle();
    options.date = ChartPrinter::today();
    return ChartPrinter::print(*m_window.scene(), printer, options, error);
}

void PrintCommands::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, &m_window);
    dialog.setObjectName(QStringLiteral("frmPrint"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("fraPrintChart"));
    page->setWindowTitle(QStringLiteral("Διάγραμμα"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(headerBox(page));
    layout->addStretch(1);
    dialog.setOptionTabs({page});
    // Cancelling leaves before anything is printed or logged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!printOn(printer, &error))
        QMessageBox::warning(&m_window, m_window.document().sTitle().trimmed(), tr("Σφάλμα στην εκτύπωση: ") + error);
    else
        m_window.writeLog(QStringLiteral("Εκτύπωση διαγράμματος"));
}

void PrintCommands::printPreview()
{
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer, &m_window);
    dialog.setObjectName(QStringLiteral("frmPrintPreview"));
    // The preview emits this whenever it needs its pages again, so one dialog may run printOn()
    // many times.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { printOn(*p); });
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        QCheckBox *box = headerBox(bar);
        bar->addWidget(box);
        // This is the second slot on the box: headerBox() connected the one that stores m_header
        // first, and slots run in the order of connection. The refreshed pages therefore already
        // see the new value.
        connect(box, &QCheckBox::toggled, &dialog, [&dialog] {
            if (auto *preview = dialog.findChild<QPrintPreviewWidget *>())
                preview->updatePreview();
        });
    }
    dialog.exec();
}

// Needs no dialog: the header follows m_header as it stands, whether a check box or setHeader()
// set it.
bool PrintCommands::writePdf(const QString &path, QString *error)
{
    ChartPrinter::Options options;
    options.header = m_header;
    options.title = headerTitle();
    options.date = ChartPrinter::today();
    return ChartPrinter::writePdfFile(*m_window.scene(), path, options, error);
}

void PrintCommands::exportPdf()
{
    const QString current = m_window.document().sCurrentFile();
    QString start;
    // Proposes the chart's own folder and name, replacing just the last suffix: a chart named
    // plan.v2.abc suggests plan.v2.pdf. Without a current file the start stays empty.
    if (!current.isEmpty())
        start = QFileInfo(current).absolutePath() + QLatin1Char('/') + QFileInfo(current).completeBaseName()
                + QStringLiteral(".pdf");
    QFileDialog dialog(&m_window, QStringLiteral("Εξαγωγή σε PDF"), start, QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("frmExportPdf"));
    // The header check box is added to the dialog's grid layout below, which only Qt's own dialog
    // offers; a native one could not show it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without a suffix, so "plan" is returned as "plan.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The header switch below the file list, across the dialog.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(headerBox(&dialog), grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    QString error;
    if (!writePdf(path, &error))
        QMessageBox::warning(&m_window, m_window.document().sTitle().trimmed(), tr("Σφάλμα στην εξαγωγή PDF: ") + error);
    else
        m_window.writeLog(QStringLiteral("Εξαγωγή διαγράμματος σε PDF"));
}

} // namespace brenvo
