// The options the Linux command answers itself, before any window system is
// opened, so that they work without a display.
#pragma once

#include <optional>

namespace app {

// With --help or --version among the arguments (before a "--"), prints the
// usage or the version on standard output and gives the exit status: 0, or
// 1 when the output could not be written. Without either, nothing: every
// argument is left to Qt.
std::optional<int> AnswerInformationOptions(int argc, const char* const* argv);

}  // namespace app
