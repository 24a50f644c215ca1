// The frame an X11 window manager will put around a window, known before the window is mapped.
#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWindow;

namespace jikaban::ui {

// Asks the window manager for the frame it will add to this created but unmapped window
// (_NET_REQUEST_FRAME_EXTENTS) and waits a short while for its answer, in the window's
// device-independent pixels. Nothing on other platforms, without a window manager that offers
// the request, or when it does not answer in time.
std::optional<QMargins> RequestFrameExtents(QWindow& window);

// Calls `announced` from the event loop, once, with the frame the window manager next announces
// on this created window (_NET_FRAME_EXTENTS), in device-independent pixels: how a window placed
// without the manager's answer learns the frame it really got. Replaces an earlier watch on the
// window; nothing where no X11 manager can announce a frame.
void WatchFrameExtents(QWindow& window, std::function<void(QMargins)> announced);

}  // namespace jikaban::ui
