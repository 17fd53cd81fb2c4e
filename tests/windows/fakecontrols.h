// Plain-record controls for testing window objects without widgets.
#pragma once

#include "windows/guicontrol.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace brenvo {

// Keeps window controls as plain records, so a test can read back the text, place, size and shown
// state that window code set, with no widget involved. The parent creates these records on
// request, takes each index from the family of the control's type, and gathers messages in a list
// instead of showing them.
class FakeControl : public GuiControl
{
public:
    FakeControl(ControlType type, int index, int w, int h) : m_type(type), m_index(index), m_w(w), m_h(h) {}
    int controlIndex() const override { return m_index; }
    ControlType controlType() const override { return m_type; }
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }
    int left() const override { return m_x; }
    int top() const override { return m_y; }
    int width() const override { return m_w; }
    int height() const override { return m_h; }
    void setLeft(int v) override { m_x = v; }
    void setTop(int v) override { m_y = v; }
    void setWidth(int v) override { m_w = v; }
    void setHeight(int v) override { m_h = v; }
    void setShown(bool shown) override { m_shown = shown; }
    void bringToFront() override {}
    bool shown() const { return m_shown; }

private:
    ControlType m_type;
    int m_index;
    int m_x = 0;
    int m_y = 0;
    int m_w;
    int m_h;
    QString m_text;
    bool m_shown = false;
};

class FakeParent : public GuiControlParent
{
public:
    GuiControl *createControl(ControlType type) override
    {
        // Start width and height, picked by the type's number, which must therefore lie in 0 to 3:
        // type 2 starts at 1020 by 945.
        static const int sizes[4][2] = {{1245, 480}, {1245, 720}, {1020, 945}, {1305, 360}};
        const int t = int(type);
        // The vector owns the control through a unique_ptr, so the pointer handed out stays valid
        // when the vector grows.
        controls.push_back(std::make_unique<FakeControl>(type, families[size_t(t)].allocate(), sizes[t][0], sizes[t][1]));
        return controls.back().get();
    }
    void showMessage(const QString &text) override { messages.append(text); }

    std::array<ControlFamily, 4> families;
    std::vector<std::unique_ptr<FakeControl>> controls;
    QStringList messages;
};

} // namespace brenvo
