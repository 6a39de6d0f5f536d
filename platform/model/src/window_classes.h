// The windows' own class behaviour: what DefWindowProc gives for each kind
// of window.
#pragma once

#include "platform/types.h"

namespace platform::detail {

struct WindowClasses {
  // The window's class behaviour (what DefWindowProc gives), and each
  // class's part of it. A message the model gives no meaning to (none of
  // those types.h names) stops a debug build with a message.
  static LRESULT ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace platform::detail
