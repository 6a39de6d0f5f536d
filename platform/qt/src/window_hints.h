// What the window manager is told a top-level window allows, from the
// window's styles: under X11 the Motif hints, which the window manager
// reads for the functions it offers and the decorations it draws.
#pragma once

#include "platform/types.h"

class QWidget;

namespace platform::qt::detail {

// Sets the Motif hints of `window`'s top-level window from `style`: moving
// with a caption, closing with a system menu, minimizing and maximizing
// only with their boxes, resizing only with a sizing border; the border, the
// title, the menu and the boxes drawn as the styles give them. Qt derives
// hints of its own from its window flags (resizing with any title bar), so
// these are set after Qt's, before the window is mapped. Nothing outside
// X11.
void SetWindowManagerHints(QWidget& window, DWORD style);

}  // namespace platform::qt::detail
