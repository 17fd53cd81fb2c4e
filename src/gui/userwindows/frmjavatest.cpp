// The Java export dialog.
#include "userwindows/frmjavatest.h"

#include "model/cblock.h"
#include "project/document.h"
#include "windows/javasourcewriter.h"
#include "services/windowplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenvo {

// An empty folder falls back to the directory of the running executable. The choice is made once
// here, so outputPath() can use m_folder without testing it again. The document is held by
// reference and must outlive the dialog.
frmJavaTest::frmJavaTest(QWidget *owner, Document &doc, const QString &folder)
    : QDialog(owner), m_doc(doc), m_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
{
    setObjectName(QStringLiteral("frmJavaTest")); // the language files name windows by it
    WindowPlacement::centreOnOwner(this);
    setWindowTitle(QStringLiteral("Έλεγχος Java"));
    auto *frame = new QGroupBox(this);
    auto *notice = new QLabel(
        QStringLiteral(" !!!!!!!          the file will be in the same folder         !!!!!!!!    "), frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(notice);
    m_cmdMake = new QPushButton(QStringLiteral("Make GuiTest.java"), this);
    m_cmdClose = new QPushButton(QStringLiteral("Close"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_cmdMake);
    layout->addWidget(m_cmdClose);
    frame->setObjectName(QStringLiteral("fraNotice"));
    notice->setObjectName(QStringLiteral("lblNotice"));
    m_cmdMake->setObjectName(QStringLiteral("cmdMake"));
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(m_cmdMake, &QPushButton::clicked, this, &frmJavaTest::cmdMake_Click);
    // Close only hides the dialog, so the object stays alive and can be shown again.
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::hide);
}

QString frmJavaTest::outputPath() const
{
    return QDir(m_folder).filePath(JavaSourceWriter::fileName());
}

// Nothing selected and a selection that belongs to no block end the same way: one message, and the
// dialog stays open so the user can select a block and try again.
void frmJavaTest::cmdMake_Click()
{
    const cBlock *block = m_doc.iSelected() == -1 ? nullptr : m_doc.theBlockCollection.blockAtElement(m_doc.iSelected());
    if (!block) {
        m_doc.showMessage(noSelectionMessage());
        return;
    }
    // The frame adds the height of a caption and borders, as this dialog's own show.
    const double extra = frameGeometry().height() - height();
    // The extra height is in pixels: a frame 431 high around a client area of 400 passes 31.
    const QString source = JavaSourceWriter::generate(block->zParam1, block->zParam2, m_doc.twipsPerPixel(), extra);
    QString error;
    if (JavaSourceWriter::writeFile(outputPath(), source, &error))
        m_doc.showMessage(JavaSourceWriter::completionMessage());
    else
        m_doc.showMessage(tr("Αδύνατη η εγγραφή του αρχείου: ") + outputPath() + QStringLiteral("\r\n") + error);
    // Reached after success and after a failed write alike; only the missing selection leaves the
    // dialog open.
    hide();
}

} // namespace brenvo
