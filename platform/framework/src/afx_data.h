// What an AfxState holds.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/types.h"

namespace platform {
class CMenu;
class CWinApp;
class CWnd;
}  // namespace platform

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
  // What opens a help file (app.h's HelpLauncher).
  std::function<bool(std::string_view help_file, UINT command, DWORD data)> help_launcher;
  // Objects that stand for windows no framework object is attached to, and
  // the menu wrappers GetSystemMenu gives out; each lives as long as its
  // window.
  std::unordered_map<HWND, std::shared_ptr<CWnd>> stand_ins;
  std::unordered_map<HWND, std::shared_ptr<CMenu>> menus;
  CurrentMessage current_message;
  // The window whose data exchange is running (its control notifications
  // are discarded); nullptr when none.
  HWND lockout_window = nullptr;
};

}  // namespace platform::detail
