// The Java export dialog ("Έλεγχος Java"): writes "GuiTest.java" for the window block selected
// on the canvas into the program's folder and reports the outcome in the message window.
#pragma once

#include <QDialog>

class QPushButton;

namespace brenvo {

class Document;

class frmJavaTest : public QDialog
{
    Q_OBJECT
public:
    // folder: where the file goes (the program's folder when empty).
    frmJavaTest(QWidget *owner, Document &doc, const QString &folder = QString());

    QPushButton *cmdMake() const { return m_cmdMake; }
    QPushButton *cmdClose() const { return m_cmdClose; }
    // The full path of the file written.
    QString outputPath() const;

    static QString noSelectionMessage() { return QStringLiteral("Δεν έχετε επιλέξει αντικείμενο!"); }

private:
    void cmdMake_Click();

    Document &m_doc;          // the chart whose selected block is exported
    QString m_folder;         // output folder
    QPushButton *m_cmdMake;
    QPushButton *m_cmdClose;
};

} // namespace brenvo
