/*
 * Scans the arguments once, in order, and lets the first recognised option decide. Its text goes
 * out through one helper, whose 0 or 1 becomes the exit status; an empty optional tells the caller
 * to start up as usual.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ui/version.h"

namespace app {

namespace {

constexpr std::string_view kUsage =
    "Usage: vellumbrix [OPTION]... [QT-OPTION]...\n"
    "Open the Vellumbrix window, a calculator for planning a DVD encode: fill in\n"
    "three of the video bitrate, the audio bitrate, the running time and the\n"
    "target size, leave the fourth at zero, and it is computed.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Every other argument is Qt's, such as -platform NAME or -display DISPLAY.\n"
    "For scripts, vellumbrix-calc(1) runs the same calculation.\n";

int Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Standard output may be buffered, so a failure can first show at the flush; ferror also catches
  // one that fwrite already recorded on the stream, which is why fwrite's own count is not looked
  // at.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "vellumbrix: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> AnswerInformationOptions(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") {
      break;
    }
    if (argument == "--help") {
      return Print(kUsage);
    }
    if (argument == "--version") {
      return Print("vellumbrix (" + std::string(ui::kProductName) + ") " +
                   std::string(ui::kVersion) + "\n" + std::string(ui::kLegalCopyright) + "\n");
    }
  }
  return std::nullopt;
}

}  // namespace app
