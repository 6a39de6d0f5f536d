// What an AfxState holds.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/app.h"
#include "platform/types.h"
#include "platform/wnd.h"

namespace platform::detail {

// The message a framework object is handling, for CWnd::Default.
struct CurrentMessage {
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

struct AfxData {
  // The registered application object (the last one constructed).
  CWinApp* app = nullptr;
  HelpLauncher help_launcher;
  // Objects that stand for windows no framework object is attached to, and
  // the menu wrappers GetSystemMenu gives out; each lives as long as its
  // window.
  std::unordered_map<HWND, std::unique_ptr<CWnd>> stand_ins;
  std::unordered_map<HWND, std::unique_ptr<CMenu>> menus;
  CurrentMessage current_message;
  // The window whose data exchange is running (its control notifications
  // are discarded); nullptr when none.
  HWND lockout_window = nullptr;
};

}  // namespace platform::detail
