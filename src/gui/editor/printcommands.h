// The File menu's paper commands: "Εκτύπωση...", "Προεπισκόπηση εκτύπωσης..." and "Εξαγωγή σε
// PDF...", placed after "Αποθήκευση ως...". Each dialog offers the page header (file name and
// date) as a check box, remembered between commands while the program runs.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QCheckBox;
class QPrinter;
class QWidget;

namespace brenvo {

class frmMain;

class PrintCommands : public QObject
{
    Q_OBJECT
public:
    // Adds the commands to window's File menu.
    explicit PrintCommands(frmMain &window);

    QAction *mnuPrint() const { return m_mnuPrint; }
    QAction *mnuPrintPreview() const { return m_mnuPrintPreview; }
    QAction *mnuExportPdf() const { return m_mnuExportPdf; }

    // Whether pages carry the header; the dialogs' check boxes show and change it.
    bool header() const { return m_header; }
    void setHeader(bool on) { m_header = on; }

    // "Εκτύπωση...": the print dialog, then the chart on the chosen printer.
    void print();
    // "Προεπισκόπηση εκτύπωσης...": the pages as they would print, with the header switch.
    void printPreview();
    // "Εξαγωγή σε PDF...": asks for a file and writes the chart there as PDF.
    void exportPdf();
    // Writes the chart as PDF to path, with or without the header as set; false with *error.
    bool writePdf(const QString &path, QString *error = nullptr);

private:
    // Prints the chart on printer (already set up by a dialog).
    bool printOn(QPrinter &printer, QString *error = nullptr);
    // The check box for the header, for a dialog.
    QCheckBox *headerBox(QWidget *parent);
    // What the header shows: the chart's file name and today's date.
    QString headerTitle() const;

    frmMain &m_window;                 // whose chart is printed
    bool m_header = true;              // pages carry the header
    QAction *m_mnuPrint = nullptr;     // "Εκτύπωση..."
    QAction *m_mnuPrintPreview = nullptr; // "Προεπισκόπηση εκτύπωσης..."
    QAction *m_mnuExportPdf = nullptr; // "Εξαγωγή σε PDF..."
};

} // namespace brenvo
