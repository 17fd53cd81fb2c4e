// Drawing the designer's sizing handles.
#include "userwindows/sizehandle.h"

#include <QPainter>

namespace brenvo {

SizeHandle::SizeHandle(int index, QWidget *parent)
    : QWidget(parent), m_index(index)
{
    static const Qt::CursorShape kCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    // Opposite handles share a pointer: 0 and 4 both get the same diagonal. The mask keeps the
    // lookup inside the table, so 9 would read entry 1.
    setCursor(kCursors[index & 7]);
    // Hidden until the code using the handle shows it.
    hide();
}

void SizeHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace brenvo
