// An up-down spin control: two arrow buttons that step a whole-number value within a range.
// It shows no number itself; a box beside it does.
#pragma once

#include <QWidget>

class QToolButton;

namespace brenvo {

class UpDownControl : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownControl(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Sets the value (clamped to the range); valueChanged follows when it changed.
    void setValue(int value);
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_value = 0;     // current value
    int m_min = 0;       // lowest value
    int m_max = 100;     // highest value
    QToolButton *m_up;   // steps up by one
    QToolButton *m_down; // steps down by one
};

} // namespace brenvo
