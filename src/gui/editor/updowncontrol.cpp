// Up-down control.
#include "editor/updowncontrol.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenvo {

// Steps a bounded number by button or arrow key. Clicks, keys and range changes all go through
// setValue, which clamps the number and emits valueChanged only if it really changed, so a step at
// a limit stays silent.
UpDownControl::UpDownControl(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(17, 11);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { setValue(m_value + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { setValue(m_value - 1); });
}

void UpDownControl::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // A reversed range collapses to its minimum: 5 and 2 become 5 to 5, which keeps the lower
    // limit at or below the upper one for qBound.
    m_max = qMax(minimum, maximum);
    // Clamps the current value again: 80 becomes 50 under a new range of 0 to 50, and listeners
    // are told.
    setValue(m_value);
}

void UpDownControl::setValue(int value)
{
    const int v = qBound(m_min, value, m_max);
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged(v);
}

void UpDownControl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        setValue(m_value + 1);
    else if (event->key() == Qt::Key_Down)
        setValue(m_value - 1);
    else
        QWidget::keyPressEvent(event);
}

} // namespace brenvo
