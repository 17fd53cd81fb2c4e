// Message window.
#include "services/frm_mbox.h"

#include "services/fonts.h"
#include "services/twips.h"
#include "services/windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace brenvo {

namespace {
QPointer<QWidget> g_mainWindow;   // owner of messages without an owner
QPointer<frm_mBox> g_messageBox;  // the loaded message window
bool g_open = false;              // messageOpen
QPointer<QObject> g_listener;     // the run told about opening and dismissing
frm_mBox::StateHandler g_handler; // what it is told through
} // namespace

frm_mBox::frm_mBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)
    , m_txtMessage(new QPlainTextEdit(this))
    , m_cmdOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frm_mBox"));
    WindowPlacement::centreOnOwner(this, WindowPlacement::Showings::First);
    setWindowTitle(QStringLiteral("Μήνυμα"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    if (owner)
        setWindowIcon(owner->windowIcon());
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    m_txtMessage->setFont(Fonts::message());
    // Long messages wrap at the box's width: a sentence is read without scrolling sideways.
    m_txtMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtMessage->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtMessage->move(Twips::toPixels(120), Twips::toPixels(120));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    m_cmdOK->resize(Twips::toPixels(1215), Twips::toPixels(375));
    connect(m_cmdOK, &QPushButton::clicked, this, &frm_mBox::cmdOK_Click);
    resize(Twips::toPixels(5055), Twips::toPixels(2370));
}

void frm_mBox::setMainWindow(QWidget *mainWindow)
{
    g_mainWindow = mainWindow;
}

frm_mBox *frm_mBox::current()
{
    return g_messageBox.data();
}

bool frm_mBox::isOpen()
{
    return g_open && g_messageBox;
}

void frm_mBox::setStateListener(QObject *listener, StateHandler handler)
{
    g_listener = listener;
    g_handler = listener ? std::move(handler) : StateHandler();
}

void frm_mBox::setOpen(bool open, bool mayEndProgram)
{
    g_open = open;
    if (g_listener && g_handler)
        g_handler(open, mayEndProgram);
}

QString frm_mBox::text() const
{
    return m_txtMessage->toPlainText();
}

void frm_mBox::append(const QString &text)
{
    // The text box keeps CR LF pairs; the widget shows them as line breaks.
    QString all = m_txtMessage->toPlainText();
    if (!all.isEmpty())
        all += QLatin1Char('\n');
    QString added = text;
    added.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_txtMessage->setPlainText(all + added);
    showNewest();
}

void frm_mBox::showNewest()
{
    // The cursor at the start of the last message and the view at the bottom: the newest
    // message shows.
    m_txtMessage->moveCursor(QTextCursor::End);
    m_txtMessage->moveCursor(QTextCursor::StartOfBlock);
    m_txtMessage->verticalScrollBar()->setValue(m_txtMessage->verticalScrollBar()->maximum());
}

void frm_mBox::showMessage(const QString &text, QWidget *owner)
{
    QWidget *parent = owner ? owner : g_mainWindow.data();
    QWidget *modal = QApplication::activeModalWidget();
    // A modeless window cannot come up over a modal dialog: fall back to a plain message box.
    if (modal && modal != g_messageBox.data()) {
        QMessageBox::information(modal, tr("Μήνυμα"), text);
        return;
    }
    if (!g_messageBox)
        g_messageBox = new frm_mBox(parent);
    g_messageBox->append(text);
    g_messageBox->show();
    // The text box has its final size only once shown.
    g_messageBox->showNewest();
    g_messageBox->raise();
    g_messageBox->activateWindow();
    g_messageBox->setOpen(true, false);
}

void frm_mBox::cmdOK_Click()
{
    m_txtMessage->clear();
    hide();
    setOpen(false, true);
}

void frm_mBox::reject()
{
    // Escape acts like OK: the messages have been read.
    cmdOK_Click();
}

void frm_mBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!g_open)
        setOpen(true, false);
}

void frm_mBox::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    setOpen(false, event->spontaneous());
}

void frm_mBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int gap = Twips::toPixels(90);
    const int innerW = width();
    const int innerH = height();
    const int top = innerH - m_cmdOK->height() - gap;
    m_cmdOK->move((innerW - m_cmdOK->width()) / 2, top);
    const int left = m_txtMessage->x();
    m_txtMessage->setGeometry(left, m_txtMessage->y(), std::max(0, innerW - 2 * left),
                              std::max(0, top - gap));
}

} // namespace brenvo
