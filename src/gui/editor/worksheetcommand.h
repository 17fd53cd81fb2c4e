// "Αρχείο → Φύλλο πίνακα τιμών...": the chart on paper (or as PDF) followed by an empty trace
// table of a chosen number of rows, for an exercise done by hand.
#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace brenvo {

class frmMain;

class WorksheetCommand : public QObject
{
    Q_OBJECT
public:
    // Adds the command to window's File menu, after the paper commands.
    explicit WorksheetCommand(frmMain &window);

    QAction *mnuWorksheet() const { return m_mnuWorksheet; }
    // Asks for the rows and whether to print or write a PDF, then does it.
    void run();
    // Writes the worksheet as PDF to path; false with *error.
    bool writePdf(const QString &path, int rows, QString *error = nullptr);

private:
    frmMain &m_window;
    QAction *m_mnuWorksheet = nullptr; // "Φύλλο πίνακα τιμών..."
};

} // namespace brenvo
