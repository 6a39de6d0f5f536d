// Where a top-level window opens: its frame, title bar included, centred
// over its owner's frame or in the work area, as the dialog manager places a
// dialog whose template gives no place.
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
// inside that work area. Nothing under Wayland, where the compositor places
// windows: a dialog there opens where the compositor puts the transient
// window of its owner.
void PlaceBeforeFirstShow(QWidget& window, QWidget* owner, bool over_owner);

}  // namespace platform::qt::detail
