// The platform's help viewer, as the framework's help launcher
// (SetHelpLauncher) uses it.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// Asks the help viewer to open `help_file` (a path) with `command` and
// `data`, for the active window. Whether the viewer could be started. On
// Windows that is WinHelpW; on Linux, a program named "winhlp32" on PATH
// given the file and `data` as the context (posix_help_viewer.h).
bool WinHelp(std::string_view help_file, UINT command, DWORD data);

}  // namespace platform
