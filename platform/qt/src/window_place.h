// Where a top-level window opens: its frame, title bar included, centred
// over its owner's frame or in the work area, as the dialog manager places a
// dialog whose template gives no place, and a message box.
#pragma once

#include <QMargins>

class QWidget;

namespace platform::qt::detail {

// How far a top-level window's frame reaches beyond its client area (none
// while the window manager has not framed it).
QMargins FrameMargins(const QWidget& window);

// Moves `window`, about to show for the first time, so that its frame is
// centred over the frame of `owner` (when `over_owner`) or else in the work
// area of the owner's screen (the window's own without an owner), and kept
// inside that work area. Before its first show a window has no frame yet:
// the window manager's answer to _NET_REQUEST_FRAME_EXTENTS under X11, or
// else the owner's frame, stands in for it; a frameless window (one that
// draws its own caption) is its own frame, without a request. Nothing under
// Wayland, where the compositor places windows.
void PlaceBeforeFirstShow(QWidget& window, QWidget* owner, bool over_owner);

}  // namespace platform::qt::detail
