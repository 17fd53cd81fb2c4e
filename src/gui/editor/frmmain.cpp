// Main window.
#include "editor/frmmain.h"

#include "shell/frm_mbox.h"
#include "shell/twips.h"

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenuBar>
#include <QMessageBox>

namespace brenvo {

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
    , m_scene(new QGraphicsScene(this))
    , m_canvas(new QGraphicsView(m_scene, this))
{
    setObjectName(QStringLiteral("frmMain"));
    m_doc.setMeasurer(&m_measurer);
    m_doc.setTwipsPerPixel(Twips::perPixel());
    setWindowTitle(m_doc.windowCaption());
    connect(&m_doc, &Document::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_doc, &Document::messageRaised, this, [](const QString &text) { frm_mBox::showMessage(text); });
    frm_mBox::setMainWindow(this);

    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas->setBackgroundBrush(palette().color(QPalette::Window));
    setCentralWidget(m_canvas);
    buildMenus();
    resize(900, 650);

    m_log.create();
}

frmMain::~frmMain()
{
    // The canvas must not outlive the measurer or the document it mirrors.
    m_doc.setMeasurer(nullptr);
}

void frmMain::buildMenus()
{
    m_mnuFile = menuBar()->addMenu(QStringLiteral("Αρχείο"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuEdit = menuBar()->addMenu(QStringLiteral("Τροποποίηση"));
    m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    m_mnuDelete = menuBar()->addMenu(QStringLiteral("Διαγραφή"));
    m_mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    m_mnuRun = menuBar()->addMenu(QStringLiteral("Εκτέλεση"));
    m_mnuRun->setObjectName(QStringLiteral("mnuRun"));
    m_mnuView = menuBar()->addMenu(QStringLiteral("Επισκόπηση"));
    m_mnuView->setObjectName(QStringLiteral("mnuView"));

    QAction *exit = m_mnuFile->addAction(QStringLiteral("Έξοδος"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

bool frmMain::load_FILE(const QString &sFILE)
{
    return ProjectFile::load_FILE(m_doc, sFILE);
}

bool frmMain::save_FILE(const QString &path)
{
    QString error;
    if (ProjectFile::save_FILE(m_doc, path, &error))
        return true;
    QMessageBox::warning(this, m_doc.sTitle().trimmed(), QStringLiteral("Σφάλμα στην αποθήκευση αρχείου: ") + error);
    return false;
}

void frmMain::writeLog(const QString &text)
{
    m_log.writeLog(text);
}

} // namespace brenvo
