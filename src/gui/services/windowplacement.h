// Where the program's windows open: wholly on the screen that holds the main window, no larger
// than that screen's free area, and where they hide the least of what the student is looking at
// (the run windows beside the chart, never over the block being run where the screen has room).
#pragma once

#include <QList>
#include <QRect>

#include <functional>

class QWidget;

namespace brenvo {

class WindowPlacement
{
public:
    // Something a new window should not cover; covering it costs its area times `weight`.
    struct Obstacle {
        QRect rect;
        int weight = 1;
    };
    // Gives, when a window is about to open, a rectangle in screen coordinates it must not
    // cover (the block being run), or an empty one.
    using KeepClear = std::function<QRect()>;

    // ---- the rule, on rectangles ----

    // `frame` moved, and shrunk where it is larger, so that it lies wholly within `area`.
    static QRect fitted(QRect frame, const QRect &area);
    // A frame of `size` (shrunk to `area` first) within `area` that covers the least of
    // `obstacles`. The places tried are beside each obstacle in turn (right, left, below, above,
    // at either end of its side) and then the area's corners; of places that cost the same, the
    // first tried wins, so the result depends on nothing but the arguments.
    static QRect freeSpot(QSize size, const QRect &area, const QList<Obstacle> &obstacles);

    // ---- the rule, on windows ----

    // The free area (without panels) of the screen that holds `anchor`, else the primary one.
    static QRect screenArea(const QWidget *anchor);
    // Keeps a main window's outer size within its screen's free area.
    static void fitToScreen(QWidget *window);
    // Which showings of a window the rule places; the others only keep it on its screen.
    enum class Showings { Every, First };
    // From now on `window` opens centred on the window of its parent widget (the screen when it
    // has none or that is hidden), fitted to that window's screen.
    static void centreOnOwner(QWidget *window, Showings showings = Showings::Every);
    // From now on `window` opens, the first time it is shown, beside the window of its parent
    // widget: where it covers least of that window, of the owner's other open windows and
    // above all of what `keepClear` gives. Later showings keep where the student left it, moved
    // back onto the screen when it no longer lies there.
    static void besideOwner(QWidget *window, KeepClear keepClear = KeepClear());

    // Places `window` now as centreOnOwner() describes.
    static void centre(QWidget *window);
    // Places `window` now in the middle of the screen that holds its owner, fitted to it.
    static void centreOnScreen(QWidget *window);
    // Places `window` now as besideOwner() describes.
    static void placeBeside(QWidget *window, const QRect &keepClear);
    // The outer rectangle `window` has, or will have once shown: its frame's size is taken from
    // the window itself, else from its owner's window, which is shown.
    static QRect frameOf(const QWidget *window);
    // Moves and resizes `window` so that its outer rectangle is `frame`.
    static void setFrame(QWidget *window, const QRect &frame);
};

} // namespace brenvo
