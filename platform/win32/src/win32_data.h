// What the window system's state (ModelState) holds over the real Win32 API.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/resources.h"
#include "platform/types.h"
#include "platform/win32.h"

namespace platform::detail {

// The framework's procedure and value for one window (GWLP_WNDPROC and
// GWLP_USERDATA as the framework sets and reads them). The platform's own
// procedure and user data stay untouched.
struct FrameworkWindow {
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
};

// A message to a dialog being handled by its framework procedure: whether
// the procedure passed it on (DefWindowProc), so that the dialog procedure
// leaves it to the platform's dialog manager.
struct Dispatch {
  HWND dialog = nullptr;
  UINT message = 0;
  bool passed_on = false;
};

struct ModelData {
  std::unordered_map<HWND, FrameworkWindow> windows;
  // Dialogs created for a modal run that EndDialog has not ended.
  std::set<HWND> modal_runs;
  // Innermost last.
  std::vector<Dispatch> dispatches;
  std::shared_ptr<const ResourceSet> resources;
  // Icons loaded by number; shared, never destroyed.
  std::map<UINT, HICON> icons;
};

}  // namespace platform::detail
