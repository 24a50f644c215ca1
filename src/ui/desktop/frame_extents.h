// The frame an X11 window manager will put around a window, known before the window is mapped.
#pragma once

#include <QMargins>
#include <optional>

class QWindow;

namespace jikaban::ui {

// Asks the window manager for the frame it will add to this created but unmapped window
// (_NET_REQUEST_FRAME_EXTENTS) and waits a short while for its answer, in the window's
// device-independent pixels. Nothing on other platforms, without a window manager that offers
// the request, or when it does not answer in time.
std::optional<QMargins> RequestFrameExtents(QWindow& window);

}  // namespace jikaban::ui
