#include "platform/module_path.h"

#include <string>

#include "platform/codepage.h"
#include "text/cp932.h"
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
    if (length < path.size()) {
      path.resize(length);
      return WideToCp932(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string_view PathFileName(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < path.size();) {
    const char c = path[at];
    if (c == '\\' || c == '/' || c == ':') {
      start = at + 1;
    }
    at += text::IsCp932LeadByte(static_cast<unsigned char>(c)) && at + 1 < path.size() ? 2U : 1U;
  }
  return path.substr(start);
}

}  // namespace platform
