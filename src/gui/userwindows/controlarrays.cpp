// Creating window object controls from their templates.
#include "userwindows/controlarrays.h"

#include "userwindows/picturebox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brenvo {

// Builds controls on one area and keeps the way back from a Qt object to its record. create()
// makes the widget, takes an index from its type's family, stores the record and registers the
// widget; an event filter can then pass the watched object to controlFor().
ControlArrays::ControlArrays(QWidget *area, double twipsPerPixel, const std::array<QRect, 4> &templates,
                             QObject *eventFilter)
    : m_area(area), m_tpp(twipsPerPixel), m_templates(templates), m_filter(eventFilter)
{
}

ControlArrays::~ControlArrays() = default;

UserWindowControl *ControlArrays::create(ControlType type)
{
    QWidget *w = nullptr;
    QWidget *viewport = nullptr;
    switch (type) {
    case ControlType::Button:
        w = new QPushButton(m_area);
        break;
    case ControlType::TextArea: {
        auto *edit = new QPlainTextEdit(m_area);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        viewport = edit->viewport();
        w = edit;
        break;
    }
    case ControlType::Picture:
        w = new PictureBox(m_area);
        break;
    case ControlType::TextBox:
        w = new QLineEdit(m_area);
        break;
    }
    w->hide();
    // The type's numeric value indexes both the families and the templates, so its values must
    // stay 0 to 3 in the templates' order.
    const int index = m_families[size_t(type)].allocate();
    m_controls.push_back(std::make_unique<UserWindowControl>(type, index, w, m_templates[size_t(type)], m_tpp));
    // The record sits on the heap, so this pointer stays valid when the vector grows.
    UserWindowControl *c = m_controls.back().get();
    m_byWidget.insert(w, c);
    // A scroll area's mouse events arrive at its viewport, so that object needs its own entry and
    // filter.
    if (viewport)
        m_byWidget.insert(viewport, c);
    if (m_filter) {
        w->installEventFilter(m_filter);
        if (viewport)
            viewport->installEventFilter(m_filter);
    }
    return c;
}

UserWindowControl *ControlArrays::controlFor(const QObject *watched) const
{
    return m_byWidget.value(watched, nullptr);
}

} // namespace brenvo
