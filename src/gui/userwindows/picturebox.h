// A picture object of a user window: shows a picture and keeps what is drawn on it (the drawing
// lives in an image of its own, so covering and uncovering the window loses nothing). Its
// coordinates are pixels; the pen is black and 3 pixels wide, normal or inverting.
#pragma once

#include <QImage>
#include <QWidget>

namespace brenvo {

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Replaces the content by the picture (at the top left corner); a null image clears it.
    void setPicture(const QImage &picture);
    // Draws a line from (x1, y1) to (x2, y2) with the pen, in the current draw mode.
    void drawLine(double x1, double y1, double x2, double y2);
    // Inverting mode: lines invert the pixels they cover (drawing one twice erases it).
    void setInvertMode(bool on) { m_invert = on; }
    bool invertMode() const { return m_invert; }
    // What is shown: the picture with everything drawn on it.
    const QImage &image() const { return m_image; }
    // Draws a dashed outline while the box has neither a picture nor a drawing (the designer's
    // boxes; at run time an empty box stays invisible).
    void setOutlineWhenEmpty(bool on);
    // Whether the box shows a picture or a drawing.
    bool hasContent() const { return m_hasContent; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void growTo(const QSize &size);

    QImage m_image;        // the persistent drawing, at least as large as the box
    bool m_invert = false; // DRAWMODE INVERT
    bool m_hasContent = false;       // a picture was set or a line drawn
    bool m_outlineWhenEmpty = false; // outline an empty box
};

} // namespace brenvo
