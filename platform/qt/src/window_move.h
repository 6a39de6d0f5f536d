// The window system's move of a top-level window, as the system menu's
// Move asks for it: with the keys and the mouse where the window system
// offers that to a program, with the mouse while a button is held.
#pragma once

class QPoint;
class QWidget;

namespace platform::qt::detail {

// Starts the move of `window`'s top-level window. Under X11 the window
// manager's keyboard move (_NET_WM_MOVERESIZE, MOVE_KEYBOARD): the arrow
// keys and the mouse move it, Enter or a click ends it. With a mouse button
// held, the window system's move with the mouse (any platform). Otherwise
// nothing: Wayland lets a program start a move only with a pointer pressed.
// Returns whether a move began.
bool StartWindowMove(QWidget& window);

// Under X11, the window manager's move of `window`'s top-level window with
// the mouse while its left button is held, as if it had begun when the
// button went down at `from` (global): the window then keeps the point that
// was pressed under the pointer, though the pointer has moved since. Call it
// once the pointer has moved from `from` with the button held (started on
// the press, a click's release could come before the window manager takes
// the pointer, and leave it moving the window after the button is up).
// False outside X11.
bool StartMouseMoveFrom(QWidget& window, QPoint from);

}  // namespace platform::qt::detail
