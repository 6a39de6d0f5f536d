// What the window manager is told a top-level window allows, from the
// window's styles: under X11 the Motif hints, which the window manager
// reads for the functions it offers and the decorations it draws; and what
// a window does with a state it does not allow that the window system puts
// on it all the same.
#pragma once

#include "platform/types.h"

class QWidget;

namespace platform::qt::detail {

// Sets the Motif hints of `window`'s top-level window from `style`: moving
// with a caption, closing with a system menu, minimizing and maximizing
// only with their boxes, resizing only with a sizing border; the border, the
// title, the menu and the boxes drawn as the styles give them, or no
// decorations at all on a frameless window (one that draws its own caption:
// a stock window manager then draws no frame). Qt derives hints of its own
// from its window flags (resizing with any title bar), so these are set
// after Qt's, before the window is mapped. Nothing outside X11.
void SetWindowManagerHints(QWidget& window, DWORD style);

// What a window does with a state that its styles do not allow when the
// window system puts it on the window all the same. Without a maximize box
// it keeps the size its template gives it: full screen and maximized are
// left at once (a stock window manager offers full screen to every dialog,
// whatever its hints say, and would show the fixed client area in a corner
// of a black screen). Without a minimize box it comes back at once from
// being minimized, unless `may_minimize` (a window of its own on the
// taskbar, which the user gets back from there). Call it on each window
// state change; true when the window is leaving the state it is in.
bool LeaveStatesNotAllowed(QWidget& window, bool may_minimize);

}  // namespace platform::qt::detail
