// The settings file: where it lies, and the section that holds the values the
// program keeps in it between runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

// The settings file's name, and the number of bytes cut from the end of the
// executable's path before it is appended (the length of "Vellumbrix.EXE").
inline constexpr std::string_view kFileName = "Vellumbrix.INI";
inline constexpr std::size_t kExecutableNameLength = 14;

// The settings path for the executable at `module_path`: the path without its
// last 14 bytes (nothing when it is shorter) followed by "Vellumbrix.INI".
// The cut counts bytes and ignores the actual name, so under a name of another
// length the file lands elsewhere. The whole path is used, however long.
std::string SettingsPathFor(std::string_view module_path);

// The section of the settings file that holds the program's own values. Which
// values, with their keys and defaults, is the main window's table
// (ui/saved_values.h); the application reads and writes them.
inline constexpr std::string_view kSection = "Value";

}  // namespace settings
