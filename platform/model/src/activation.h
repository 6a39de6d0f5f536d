// The window system's activation of dialogs: deactivating and activating
// one (WM_ACTIVATE, whose default handling is the dialog manager's keeping
// of the focus), and minimising and restoring, which deactivate and
// activate it.
#pragma once

#include "platform/types.h"

namespace platform::detail {

struct Activation {
  // Activates or deactivates `dialog`: when that changes its state,
  // WM_ACTIVATE (WA_ACTIVE or WA_INACTIVE, with whether it is minimized).
  // An activation is refused (false) for a disabled dialog, which the window
  // system never activates.
  static bool Activate(HWND dialog, bool active);
  // Minimises `dialog` (deactivating it first) or restores it (activating
  // it: the focus goes back where it was).
  static void SetIconic(HWND dialog, bool iconic);
  // WM_ACTIVATE's default handling: WA_INACTIVE remembers the focused
  // control, the others give the focus back to it (not while minimized).
  static void DefaultActivate(HWND dialog, WPARAM wparam);
};

}  // namespace platform::detail
