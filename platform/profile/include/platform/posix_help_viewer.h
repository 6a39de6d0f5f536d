// The Linux build's help viewer: a program named "winhlp32" on PATH, started
// directly (never through a shell) with the help file and the context; the
// framework's help launcher reaches it through WinHelp (help_viewer.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The full path of the first executable file named `program` in the folders
// of `search_path` (a PATH value: folders separated by ':', an empty entry
// meaning the current folder); "" when there is none.
std::string FindProgram(std::string_view program, std::string_view search_path);

// Starts `viewer` (a program name looked up on $PATH) with two arguments: the
// help file and the context as a decimal number. Returns whether the program
// started: false when any step fails (no such program, either of the two
// forks, exec). It runs on its own, detached from this process. Arguments are
// passed as they are, whatever characters they hold.
bool LaunchHelpViewer(std::string_view help_file, std::uint32_t context,
                      std::string_view viewer = "winhlp32");

}  // namespace platform
