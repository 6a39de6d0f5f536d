// The windows' own class behaviour: what DefWindowProc gives for each kind
// of window.
#pragma once

#include "platform/types.h"

namespace platform::detail {

struct WindowClasses {
  // The window's class behaviour (what DefWindowProc gives), and each
  // class's part of it.
  static LRESULT ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace platform::detail
