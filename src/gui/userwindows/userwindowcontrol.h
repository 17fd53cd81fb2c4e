// A control of a user window or of the designer's design area: the widget that shows one
// object, its index within its type's array and its geometry in twips (kept exactly, so a
// definition reads back as written; the widget is placed at the nearest pixels).
#pragma once

#include "windows/guicontrol.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace brenvo {

class PictureBox;

class UserWindowControl : public GuiControl
{
public:
    // Takes over the widget (a child of the area the objects sit on).
    UserWindowControl(ControlType type, int index, QWidget *widget, const QRect &twips, double twipsPerPixel);
    ~UserWindowControl() override;

    int controlIndex() const override { return m_index; }
    ControlType controlType() const override { return m_type; }
    QString text() const override;
    void setText(const QString &text) override;
    int left() const override { return m_twips.x(); }
    int top() const override { return m_twips.y(); }
    int width() const override { return m_twips.width(); }
    int height() const override { return m_twips.height(); }
    void setLeft(int twips) override;
    void setTop(int twips) override;
    void setWidth(int twips) override;
    void setHeight(int twips) override;
    void setShown(bool shown) override;
    void bringToFront() override;

    QWidget *widget() const { return m_widget; }
    // The picture box of a picture, nullptr for the other kinds.
    PictureBox *picture() const;
    bool isShown() const;

private:
    void place();

    ControlType m_type;
    int m_index;              // index within the type's array
    QPointer<QWidget> m_widget; // the widget (deleted with the control)
    QRect m_twips;            // left, top, width, height in twips
    double m_tpp;             // twips per pixel
};

} // namespace brenvo
