// A trace table written as CSV while the run goes on: the rows are kept in a scratch file
// beside the target (only the columns are held in memory), and when the run is over the final
// file is written beside the target and renamed over it: a byte-order mark (spreadsheets then
// read the Greek), the header `Βήμα,Σύμβολο,<variables>,Συνθήκη,Έξοδος` with the variables in
// the order of first assignment, and every row, padded to the final columns.
#pragma once

#include "engine/tracesink.h"

#include <QByteArray>
#include <QDataStream>
#include <QStringList>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <vector>

namespace brenvo {

class TraceCsvWriter : public TraceSink
{
public:
    // changesOnly: a value stands only in the row where its variable was set.
    TraceCsvWriter(const QString &target, bool changesOnly);
    ~TraceCsvWriter() override;

    // Opens the scratch file; false (with error()) when the target cannot be written.
    bool open();
    // Writes the final file; false (with error()) when it could not be written whole (the old
    // file, if any, is then left as it was).
    bool finish();
    QString error() const { return m_error; }

    // One CSV field: quoted when it holds a comma, a quote or a line break, and with a leading
    // apostrophe when a spreadsheet would take it for a formula (a number stays as it is).
    static QString field(const QString &text);
    // Whether a spreadsheet would take the text for a formula (the field then gets the apostrophe).
    static bool looksLikeFormula(const QString &text);
    // The header fields for these variables.
    static QStringList header(const std::vector<QString> &columns);
    // A row's fields (not yet made CSV fields) over `columns` variable columns.
    static QStringList rowFields(const TraceRow &row, size_t columns, bool changesOnly);
    // The CSV line of the fields, CR LF ended, UTF-8.
    static QByteArray line(const QStringList &fields);

    // TraceSink
    void traceCleared() override;
    void traceColumnAdded(const QString &name) override;
    void traceRowAdded(const TraceRow &row) override;
    void traceStepsUndone(qint64 engineSteps) override;

private:
    QString m_target;                     // the final file
    bool m_changesOnly;                   // the «Μόνο αλλαγές» view
    std::unique_ptr<QTemporaryFile> m_scratch; // the rows so far
    QDataStream m_out;                    // writes into m_scratch
    std::vector<QString> m_columns;       // variables, in order of first assignment
    qint64 m_rows = 0;                    // rows in the scratch file
    QString m_error;                      // what went wrong
    QString m_scratchReason;              // why the scratch file could not be written
};

} // namespace brenvo
