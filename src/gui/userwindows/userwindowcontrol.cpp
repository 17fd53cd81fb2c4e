// Window object controls backed by widgets.
#include "userwindows/userwindowcontrol.h"

#include "userwindows/picturebox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

namespace brenvo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// A scale of zero or less is replaced by 15, as place() divides by it. The type must match the
// widget's real class, because text(), setText() and picture() cast by it.
UserWindowControl::UserWindowControl(ControlType type, int index, QWidget *widget, const QRect &twips,
                                     double twipsPerPixel)
    : m_type(type), m_index(index), m_widget(widget), m_twips(twips), m_tpp(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
{
    place();
}

UserWindowControl::~UserWindowControl()
{
    // Deleted later: the control may be going away inside one of its own event handlers.
    if (m_widget) {
        // Hidden at once, since deleteLater waits for the event loop.
        m_widget->hide();
        m_widget->deleteLater();
    }
}

QString UserWindowControl::text() const
{
    // The QPointer turns null when something else, such as the parent, deletes the widget first.
    if (!m_widget)
        return QString();
    switch (m_type) {
    case ControlType::Button:
        return static_cast<QPushButton *>(m_widget.data())->text();
    case ControlType::TextArea: {
        QString t = static_cast<QPlainTextEdit *>(m_widget.data())->toPlainText();
        // The widget separates lines with a bare line feed; callers get CR LF, so "a", line feed,
        // "b" comes back as four characters. setText does the reverse.
        return t.replace(QLatin1Char('\n'), kCrLf);
    }
    case ControlType::TextBox:
        return static_cast<QLineEdit *>(m_widget.data())->text();
    case ControlType::Picture:
        break;
    }
    return QString();
}

void UserWindowControl::setText(const QString &text)
{
    if (!m_widget)
        return;
    switch (m_type) {
    case ControlType::Button:
        static_cast<QPushButton *>(m_widget.data())->setText(text);
        break;
    case ControlType::TextArea: {
        QString t = text;
        t.replace(kCrLf, QStringLiteral("\n"));
        static_cast<QPlainTextEdit *>(m_widget.data())->setPlainText(t);
        break;
    }
    case ControlType::TextBox: {
        auto *box = static_cast<QLineEdit *>(m_widget.data());
        box->setText(text);
        // A text longer than the box shows its start, as it reads, not its end.
        box->setCursorPosition(0);
        break;
    }
    case ControlType::Picture:
        break;
    }
}

void UserWindowControl::setLeft(int twips)
{
    // moveLeft keeps the width, where QRect::setLeft would change it.
    m_twips.moveLeft(twips);
    place();
}

void UserWindowControl::setTop(int twips)
{
    m_twips.moveTop(twips);
    place();
}

void UserWindowControl::setWidth(int twips)
{
    m_twips.setWidth(twips);
    place();
}

void UserWindowControl::setHeight(int twips)
{
    m_twips.setHeight(twips);
    place();
}

void UserWindowControl::setShown(bool shown)
{
    if (m_widget)
        m_widget->setVisible(shown);
}

bool UserWindowControl::isShown() const
{
    // isHidden rather than isVisible: a control in a window not yet shown still counts as shown
    // unless it was hidden itself.
    return m_widget && !m_widget->isHidden();
}

void UserWindowControl::bringToFront()
{
    if (m_widget)
        m_widget->raise();
}

PictureBox *UserWindowControl::picture() const
{
    return m_type == ControlType::Picture ? static_cast<PictureBox *>(m_widget.data()) : nullptr;
}

void UserWindowControl::place()
{
    if (!m_widget)
        return;
    // At 15 twips per pixel, 100 twips land on pixel 7 (6.67 rounded), yet left() still returns
    // 100 because m_twips is not touched. Negative sizes become 0.
    auto px = [this](int twips) { return int(std::lround(twips / m_tpp)); };
    m_widget->setGeometry(px(m_twips.x()), px(m_twips.y()), qMax(0, px(m_twips.width())), qMax(0, px(m_twips.height())));
}

} // namespace brenvo
