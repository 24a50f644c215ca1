// Where the window opens and how large: on the screen whole, frame included, at any scale.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace jikaban::ui {

// The designed position of the window's outer top left corner at 100 %, in pixels.
QPoint DesignPosition();

// The smallest client area at which every kanji and caption still reads: three quarters of the
// design, times the scale the game draws at.
QSize MinimumClientSize(double scale);

struct Placement {
    QRect frame;    // the whole window, frame included
    QSize client;   // the client area inside that frame
    QSize minimum;  // the least the player may shrink the client area to
};

// Places a window whose client area is the design times `scale` and whose frame adds `frame`:
// at the designed position when the whole window fits in `available` there, otherwise moved
// just enough to fit; scaled down, proportions kept, as large as fits, when the design at
// `scale` is larger than `available`.
Placement PlaceWindow(double scale, QMargins frame, const QRect& available);

// A scale factor below one asked of Qt (QT_SCALE_FACTOR): Qt 6 paints child widgets at a
// device pixel ratio below one unscaled and clipped, leaving most of the window unpainted, so
// the game takes such a factor into its own scaling and runs Qt at one. Call before the
// application object exists; returns the scale the game draws its design at.
double TakeScaleFactorBelowOne();

// Applies PlaceWindow to a top-level window on the screen holding the designed position.
// `drawnFrame` is the room a frame the game draws itself takes around the design.
void PlaceOnScreen(QWidget& window, double scale, QMargins drawnFrame = {});

}  // namespace jikaban::ui
