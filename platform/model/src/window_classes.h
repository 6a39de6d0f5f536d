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
  // WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO or EM_UNDO to an edit: the change,
  // then EN_CHANGE when the text changed; whether it did.
  static bool EditMessage(HWND edit, UINT message);
  static LRESULT ComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // What SendMessage does: the window's procedure when it has one, else its
  // class behaviour; 0 for a window that does not exist.
  static LRESULT Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  // WM_COMMAND(code, id) from `control` to its dialog.
  static void NotifyParent(HWND control, WORD code);
  // A click on a push button or check box: an auto check box turns, then
  // BN_CLICKED.
  static void ClickButton(HWND button);
};

}  // namespace platform::detail
