// One of the eight sizing handles around the designer's selected object: a small dark blue
// square with a white outline along its inner edge and the sizing pointer of its place.
#pragma once

#include <QWidget>

namespace brenvo {

class SizeHandle : public QWidget
{
    Q_OBJECT
public:
    // index 0..7, clockwise from the top left corner.
    SizeHandle(int index, QWidget *parent);
    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index; // place around the object
};

} // namespace brenvo
