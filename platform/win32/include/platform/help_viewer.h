// The platform's help viewer (WinHelpW).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Asks the help viewer to open `help_file` (a path, UTF-8) with `command` and
// `data`, for the active window. Whether the platform could start it.
bool WinHelp(std::string_view help_file, unsigned command, std::uintptr_t data);

}  // namespace platform
