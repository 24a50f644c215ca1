// Where the window opens and how large: on the screen whole, frame included, at any scale.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

#include "scale_settings.h"

class QWidget;

namespace jikaban::ui {

// The designed position of the window's outer top left corner at 100 %, in pixels.
QPoint DesignPosition();

// The smallest client area at which every kanji and caption still reads: three quarters of the
// design, times the scale the game draws at.
QSize MinimumClientSize(double scale);

// The most a client area needs on any screen: the larger of four times the design at `scale`
// and the largest screen. Beyond it a window would only cost memory: each of its pixels has a
// place in the backing store.
QSize MaximumClientSize(double scale, QSize largestScreen);

struct Placement {
    QRect frame;    // the whole window, frame included
    QSize client;   // the client area inside that frame
    QSize minimum;  // the least the player may shrink the client area to
    QSize maximum;  // the most the player may grow it to
};

// Places a window whose client area is the design times `scale` and whose frame adds `frame`:
// at the designed position when the whole window fits in `available` there, otherwise moved
// just enough to fit; scaled down, proportions kept, as large as fits, when the design at
// `scale` is larger than `available`. `largestScreen` bounds the maximum.
Placement PlaceWindow(double scale, QMargins frame, const QRect& available,
                      QSize largestScreen = {});

// Where a second window of outer size `outer` opens beside the window whose frame is `beside`:
// right of it, else left, below or above, the first where it fits in `available` whole; where
// none has room, on the side with the most, moved onto `available` as little as it takes.
QPoint PlaceBeside(const QRect& beside, QSize outer, const QRect& available);

// The frame the window manager will put around a created top-level window: asked of it before
// the window is mapped where it can say, otherwise what Qt knows.
QMargins ExpectedFrame(QWidget& window);

// Once the window manager announces the frame it put around the window, calls `place` with it
// when it is not the `expected` frame the window was placed for.
void RefitToFrame(QWidget& window, QMargins expected, std::function<void(QMargins)> place);

// Applies PlaceWindow to a top-level window on the screen holding the designed position, at the
// scale the settings give that screen. `drawnFrame` is the room a frame the game draws itself
// takes around the design, inside the window.
void PlaceOnScreen(QWidget& window, const ScaleSettings& scale, QMargins drawnFrame = {});

}  // namespace jikaban::ui
