#include "platform/help_viewer.h"

#include <string>

#include "platform/codepage.h"
#include "windows_api.h"

namespace platform {

bool WinHelp(std::string_view help_file, unsigned command, std::uintptr_t data) {
  const std::wstring wide = Cp932ToWide(help_file);
  return ::WinHelpW(::GetActiveWindow(), wide.c_str(), command, data) != FALSE;
}

}  // namespace platform
