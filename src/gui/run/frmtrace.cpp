// Trace window.
#include "run/frmtrace.h"

#include "engine/tracerow.h"
#include "project/safefile.h"
#include "run/tracemodel.h"
#include "trace/tracetable.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace brenvo {

// Shows a trace table in a tool window and writes it out as CSV, HTML or PDF. The table is held by
// reference, so it must outlive the window. The grid reads it through the model, which refresh()
// brings up to date; the form picked in the combo box is kept in the model, and the exports take
// it from there. Clicks hand the table's row to callbacks that may be left unset. The export
// buttons differ only in filter and default extension: exportCommand() settles the path, then
// exportTo() builds the whole file in memory before writing it.
frmTrace::frmTrace(const TraceTable &table, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_table(table)
    , m_cboView(new QComboBox(this))
    , m_lblDropped(new QLabel(this))
    , m_cmdCsv(new QPushButton(QStringLiteral("CSV..."), this))
    , m_cmdHtml(new QPushButton(QStringLiteral("HTML..."), this))
    , m_cmdPdf(new QPushButton(QStringLiteral("PDF..."), this))
    , m_grid(new QTableView(this))
    , m_model(new TraceModel(table, this))
{
    setObjectName(QStringLiteral("frmTrace"));
    setWindowTitle(QStringLiteral("Πίνακας τιμών"));
    m_cboView->setObjectName(QStringLiteral("cboView"));
    m_cboView->addItems({QStringLiteral("Μόνο αλλαγές"), QStringLiteral("Πλήρης")});
    m_cboView->setAccessibleName(QStringLiteral("Προβολή"));
    m_lblDropped->setObjectName(QStringLiteral("lblDropped"));
    m_cmdCsv->setObjectName(QStringLiteral("cmdCsv"));
    m_cmdCsv->setToolTip(QStringLiteral("Εξαγωγή σε CSV"));
    m_cmdHtml->setObjectName(QStringLiteral("cmdHtml"));
    m_cmdHtml->setToolTip(QStringLiteral("Εξαγωγή σε HTML"));
    m_cmdPdf->setObjectName(QStringLiteral("cmdPdf"));
    m_cmdPdf->setToolTip(QStringLiteral("Εξαγωγή σε PDF"));
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    m_grid->setAccessibleName(QStringLiteral("Πίνακας τιμών"));
    // Rows as high as a line of text, so that many steps fit; the last column takes the rest.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Column 1 is fitted only on a model reset, not on other model changes, so a width the student
    // drags lasts until the next reset.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_grid->resizeColumnToContents(1); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_cboView);
    bar->addWidget(m_lblDropped, 1);
    bar->addWidget(m_cmdCsv);
    bar->addWidget(m_cmdHtml);
    bar->addWidget(m_cmdPdf);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(m_cboView, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_model->setChangesOnly(i == 0); });
    // The grid can lag behind the table between refreshes, so the row is checked against the table
    // itself: with 10 rows shown and 6 left in the table, a click on row index 8 does nothing.
    const auto hasRow = [this](const QModelIndex &index) { return index.isValid() && index.row() < m_table.count(); };
    connect(m_grid, &QTableView::clicked, this, [this, hasRow](const QModelIndex &index) {
        if (hasRow(index) && onRowClicked)
            onRowClicked(m_table.row(index.row()));
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this, hasRow](const QModelIndex &index) {
        if (hasRow(index) && onRowDoubleClicked)
            onRowDoubleClicked(m_table.row(index.row())); // a copy: going back changes the table
    });
    connect(m_cmdCsv, &QPushButton::clicked, this,
            [this] { exportCommand(QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv")); });
    connect(m_cmdHtml, &QPushButton::clicked, this,
            [this] { exportCommand(QStringLiteral("HTML (*.html *.htm)"), QStringLiteral(".html")); });
    connect(m_cmdPdf, &QPushButton::clicked, this,
            [this] { exportCommand(QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")); });
    resize(640, 360);
    refresh();
}

// The scroll position is read before sync(), because new rows raise the maximum: at 40 of 40 the
// grid is at its end, but after five more rows 40 of 45 would look scrolled back. An empty grid
// has 0 of 0 and so counts as at the end.
void frmTrace::refresh()
{
    QScrollBar *down = m_grid->verticalScrollBar();
    const bool atEnd = down->value() >= down->maximum();
    m_model->sync();
    m_lblDropped->setText(m_table.dropped() > 0
                              ? tr("Παραλείφθηκαν %1 προηγούμενες γραμμές").arg(m_table.dropped())
                              : QString());
    // The newest row stays in view while the student has not scrolled back (once the grid has
    // laid out the rows just added).
    if (atEnd)
        QMetaObject::invokeMethod(m_grid, &QTableView::scrollToBottom, Qt::QueuedConnection);
}

void frmTrace::showWindow()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    refresh();
    show();
    raise();
}

void frmTrace::exportCommand(const QString &filter, const QString &suffix)
{
    // chartName may be unset, and calling an empty std::function throws.
    const QString name = chartName ? chartName() : QString();
    QString path = QFileDialog::getSaveFileName(this, tr("Εξαγωγή πίνακα τιμών"),
                                                (name.isEmpty() ? QStringLiteral("trace") : name) + suffix, filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Only a name without an extension gets the button's own: "run1" from the PDF button becomes
    // "run1.pdf", while a typed "run1.html" stays and is written as HTML.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    QString error;
    if (!exportTo(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

// The extension alone picks the format, in any letter case; whatever is neither csv nor pdf is
// written as HTML. The error pointer may be null.
bool frmTrace::exportTo(const QString &path, QString *error)
{
    const bool changesOnly = m_model->changesOnly();
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString name = chartName ? chartName() : QString();
    const QFileInfo target(path);
    // A path that does not exist yet passes; a folder or device is refused, since the write ends
    // by renaming a new file over the target.
    if (target.exists() && !target.isFile()) {
        if (error)
            *error = tr("Το %1 δεν είναι κανονικό αρχείο.").arg(path);
        return false;
    }
    QByteArray bytes;
    if (suffix == QLatin1String("csv")) {
        bytes = m_table.toCsv(changesOnly);
    } else {
        const QString html = m_table.toHtml(name, m_table.inputs().join(QStringLiteral(", ")), changesOnly);
        if (suffix == QLatin1String("pdf")) {
            // The PDF is printed from the same HTML into memory, so it reaches the disk through
            // the same checked write as the other formats. The writer is declared after the buffer
            // and is therefore destroyed before it.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageOrientation(QPageLayout::Portrait);
            pdf.setTitle(QStringLiteral("Πίνακας τιμών: ") + name);
            QTextDocument doc;
            doc.setHtml(html);
            doc.print(&pdf);
        } else {
            bytes = html.toUtf8();
        }
    }
    // Beside the target and renamed over it, every write checked: a full disk keeps the old file.
    QString reason;
    if (!SafeFile::writeWhole(path, bytes, &reason)) {
        if (error)
            *error = tr("Η εγγραφή του %1 απέτυχε: %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace brenvo
