/*
 * Gets the executable's path by retrying with a doubled buffer until it fits, and finds file names
 * by their last separator.
 */
#include "platform/module_path.h"

#include <string>

#include "wide_path.h"
#include "windows_api.h"

namespace platform {

std::string ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A cut-off path reports the full buffer size, so only a smaller length is complete.
    if (length < path.size()) {
      path.resize(length);
      // The extended form of a long path is the platform's detail.
      if (path.starts_with(L"\\\\?\\UNC\\")) {
        // Tested first, since the shorter prefix matches these paths too.
        path = L"\\\\" + path.substr(8);
      } else if (path.starts_with(L"\\\\?\\")) {
        path = path.substr(4);
      }
      return win32_detail::WideToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string_view PathFileName(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/:");
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

}  // namespace platform
