// The picture object's persistent drawing.
#include "userwindows/picturebox.h"

#include "services/backingimage.h"

#include <QPainter>
#include <QResizeEvent>

namespace brenvo {

namespace {
constexpr int kPenWidth = 3;
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must cover the whole box. It can, because
    // growTo keeps the image at least as large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    growTo(QSize(1, 1));
}

void PictureBox::growTo(const QSize &size)
{
    // At the screen's pixel ratio: lines drawn on a high-resolution screen stay sharp.
    m_image = BackingImage::grown(m_image, size, devicePixelRatioF(), palette().color(QPalette::Window));
}

void PictureBox::setPicture(const QImage &picture)
{
    // Starting from a null image drops the old drawing. The new size is the larger in each
    // direction: 200x100 and a 150x300 picture give 200x300.
    m_image = BackingImage::grown(QImage(), BackingImage::logicalSize(m_image).expandedTo(picture.size()),
                                  devicePixelRatioF(), palette().color(QPalette::Window));
    if (!picture.isNull()) {
        QPainter p(&m_image);
        p.drawImage(0, 0, picture);
    }
    m_hasContent = !picture.isNull();
    update();
}

void PictureBox::setOutlineWhenEmpty(bool on)
{
    m_outlineWhenEmpty = on;
    update();
}

void PictureBox::drawLine(double x1, double y1, double x2, double y2)
{
    QPainter p(&m_image);
    // Without smoothing, each covered pixel is inverted fully, so a second pass restores it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap));
    if (m_invert)
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    p.end();
    m_hasContent = true;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    if (m_outlineWhenEmpty && !m_hasContent && width() > 1 && height() > 1) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    // Called for a smaller box too; the image is not cut down to it.
    growTo(event->size());
    QWidget::resizeEvent(event);
}

} // namespace brenvo
