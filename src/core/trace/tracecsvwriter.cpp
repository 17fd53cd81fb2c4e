// The streamed CSV trace.
#include "trace/tracecsvwriter.h"

#include "engine/tracerow.h"
#include "project/fileerrortext.h"
#include "project/safefile.h"
#include "text/csvfield.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace brenvo {

TraceCsvWriter::TraceCsvWriter(const QString &target, bool changesOnly)
    : m_target(target)
    , m_changesOnly(changesOnly)
{
}

TraceCsvWriter::~TraceCsvWriter() = default;

bool TraceCsvWriter::open()
{
    const QFileInfo info(m_target);
    // A folder or device of that name is refused here, before any row is recorded.
    if (info.exists() && !info.isFile()) {
        m_error = QStringLiteral("Το ") + m_target + QStringLiteral(" δεν είναι κανονικό αρχείο.");
        return false;
    }
    // The scratch file lies in the target's own folder, so a folder that cannot be written to
    // shows up now rather than in finish(). QTemporaryFile fills in the X's with a unique part and
    // removes the file when the object is destroyed.
    m_scratch = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(QStringLiteral(".brenvo-trace-XXXXXX")));
    if (!m_scratch->open()) {
        m_error = QStringLiteral("Δεν είναι δυνατή η εγγραφή στον φάκελο του ") + m_target + QStringLiteral(": ")
            + m_scratch->errorString();
        return false;
    }
    m_out.setDevice(m_scratch.get());
    return true;
}

QString TraceCsvWriter::field(const QString &text)
{
    return CsvField::of(text, CsvField::Signs::NumbersKept);
}

bool TraceCsvWriter::looksLikeFormula(const QString &text)
{
    return CsvField::looksLikeFormula(text, CsvField::Signs::NumbersKept);
}

QStringList TraceCsvWriter::header(const std::vector<QString> &columns)
{
    // The column order (step, symbol, variables, condition, output) is repeated in rowFields() and
    // in finish(); the three must change together.
    QStringList fields{QStringLiteral("Βήμα"), QStringLiteral("Σύμβολο")};
    for (const QString &name : columns)
        fields << name;
    fields << QStringLiteral("Συνθήκη") << QStringLiteral("Έξοδος");
    return fields;
}

QStringList TraceCsvWriter::rowFields(const TraceRow &row, size_t columns, bool changesOnly)
{
    QStringList fields{QString::number(row.number), row.symbolCell()};
    for (size_t c = 0; c < columns; ++c)
        fields << row.valueCell(c, changesOnly);
    fields << row.condition << row.output;
    return fields;
}

QByteArray TraceCsvWriter::line(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << field(f);
    return (out.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

void TraceCsvWriter::traceCleared()
{
    // Columns, row count and scratch file restart together, because finish() reads back exactly
    // m_rows records. The seek is needed as well as the resize, since m_out writes wherever the
    // device stands.
    m_columns.clear();
    m_rows = 0;
    if (m_scratch) {
        m_scratch->resize(0);
        m_scratch->seek(0);
    }
}

void TraceCsvWriter::traceColumnAdded(const QString &name)
{
    // A column may arrive after rows were stored. The header is therefore written only in
    // finish(), which also fills up the shorter rows.
    m_columns.push_back(name);
}

void TraceCsvWriter::traceRowAdded(const TraceRow &row)
{
    if (!m_scratch)
        return;
    QStringList cells;
    // Condition and output are stored ahead of the values, so the four fixed cells keep positions
    // 0 to 3 however many values follow.
    cells << QString::number(row.number) << row.symbolCell() << row.condition << row.output;
    for (size_t c = 0; c < row.values.size(); ++c)
        cells << row.valueCell(c, m_changesOnly);
    // A QDataStream keeps its first error status, so comparing before and after finds the one row
    // whose write failed.
    const bool wasOk = m_out.status() == QDataStream::Ok;
    // Cleared so that an error left by an earlier call is not described as this one's.
    errno = 0;
    m_out << cells;
    // The device's own error goes with its next write; the reason is kept from the first failure.
    if (wasOk && m_out.status() != QDataStream::Ok)
        m_scratchReason = FileErrorText::describe(*m_scratch, errno);
    ++m_rows;
}

void TraceCsvWriter::traceStepsUndone(qint64)
{
    // A headless run never steps back.
}

bool TraceCsvWriter::finish()
{
    if (!m_scratch)
        return false;
    errno = 0;
    // Rows may still be in the device's buffer, so a write error can first appear at this flush. A
    // reason already kept by traceRowAdded() is preferred over the current one.
    if (m_out.status() != QDataStream::Ok || !m_scratch->flush()) {
        if (m_scratchReason.isEmpty())
            m_scratchReason = FileErrorText::describe(*m_scratch, errno);
        m_error = QStringLiteral("Η εγγραφή του πίνακα τιμών απέτυχε: ") + m_scratchReason;
        return false;
    }
    // Reading starts again at the first record, through a second stream on the same device.
    m_scratch->seek(0);
    QDataStream in(m_scratch.get());
    // Every write and the rename checked: a full disk fails the trace and leaves the old file.
    SafeFile file(m_target);
    if (!file.openReplacing()) {
        m_error = QStringLiteral("Δεν είναι δυνατή η εγγραφή του ") + m_target + QStringLiteral(": ") + file.errorText();
        return false;
    }
    file.write("\xEF\xBB\xBF");
    file.write(line(header(m_columns)));
    for (qint64 r = 0; r < m_rows; ++r) {
        QStringList cells;
        in >> cells;
        // A record has at least its four fixed cells; fewer means it was not read whole, and the
        // target is given up before anything replaces it.
        if (in.status() != QDataStream::Ok || cells.size() < 4) {
            m_error = QStringLiteral("Η ανάγνωση του πίνακα τιμών απέτυχε.");
            file.cancel();
            return false;
        }
        QStringList fields{cells.at(0), cells.at(1)};
        // Value c is stored at cell c + 4. With three columns and a row stored when there was one,
        // the record has 5 cells: column 0 takes cell 4, and columns 1 and 2 are left empty, so
        // every line has as many fields as the header.
        for (size_t c = 0; c < m_columns.size(); ++c)
            fields << (int(c) + 4 < cells.size() ? cells.at(int(c) + 4) : QString());
        fields << cells.at(2) << cells.at(3);
        file.write(line(fields));
    }
    if (!file.commit()) {
        m_error = QStringLiteral("Η εγγραφή του ") + m_target + QStringLiteral(" απέτυχε: ") + file.errorText();
        return false;
    }
    return true;
}

} // namespace brenvo
