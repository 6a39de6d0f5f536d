/*
 * Turns the path into UTF-16 and passes the request on, with the calling thread's active window as
 * owner.
 */
#include "platform/help_viewer.h"

#include <string>

#include "wide_path.h"
#include "windows_api.h"

namespace platform {

bool WinHelp(std::string_view help_file, UINT command, DWORD data) {
  const std::wstring wide = win32_detail::Utf8ToWide(help_file);
  return ::WinHelpW(::GetActiveWindow(), wide.c_str(), command, data) != FALSE;
}

}  // namespace platform
