// The trace window («Πίνακας τιμών»): the run written down as a trace table, a row per executed
// block but junctions, in either of its forms, with its export to CSV, HTML and PDF. Owned by
// the main window like the variables window; its close box only hides it.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace brenvo {

class TraceModel;
class TraceTable;
struct TraceRow;

class frmTrace : public QWidget
{
    Q_OBJECT
public:
    frmTrace(const TraceTable &table, QWidget *owner);

    QTableView *grid() const { return m_grid; }
    TraceModel *model() const { return m_model; }
    QComboBox *cboView() const { return m_cboView; }
    QLabel *lblDropped() const { return m_lblDropped; }

    // Shows the table's present state (the run calls it at its own pace).
    void refresh();
    // Shows the window modeless and brings it forward.
    void showWindow();

    // What a click and a double click on a row do (select its block, go back to its step).
    std::function<void(const TraceRow &)> onRowClicked;
    std::function<void(const TraceRow &)> onRowDoubleClicked;
    // The chart's name for the exports' titles.
    std::function<QString()> chartName;

    // Writes the table to a file (by its extension: .csv, .html/.htm or .pdf); false, with a
    // message, when it could not be written.
    bool exportTo(const QString &path, QString *error = nullptr);

private:
    void exportCommand(const QString &filter, const QString &suffix);

    const TraceTable &m_table;
    QComboBox *m_cboView;     // «Μόνο αλλαγές» / «Πλήρης»
    QLabel *m_lblDropped;     // how many earlier rows were dropped
    QPushButton *m_cmdCsv;    // export as CSV
    QPushButton *m_cmdHtml;   // export as HTML
    QPushButton *m_cmdPdf;    // export as PDF
    QTableView *m_grid;       // the table
    TraceModel *m_model;      // the table as the grid sees it
};

} // namespace brenvo
