// F6 (Shift+F6 backwards) moves the keyboard focus between the canvas, the console screen and
// the variables window, whichever of the last two are shown; typing then goes where the focus is.
#pragma once

#include <QObject>
#include <vector>

class QWidget;

namespace brenvo {

class frmMain;

class FocusCycler : public QObject
{
    Q_OBJECT
public:
    explicit FocusCycler(frmMain &window);

    // Moves the focus to the next (+1) or previous (-1) place.
    void cycle(int step);

private:
    // The places that can take the focus now, canvas first.
    std::vector<QWidget *> places() const;

    frmMain &m_window; // the editor whose run windows are visited
};

} // namespace brenvo
