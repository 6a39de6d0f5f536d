// A writer of profile files for the tests that need another process: one to
// kill in the middle of a write, several to run at once, one under a file size
// limit, one to ask for its own path.
//
//   profile_writer sequence <path> <keys>
//       Writes K0 .. K<keys-1> of section "Value" in turn, forever: pass i
//       sets every key to i. It resumes where the file stands and writes one
//       byte to stdout after each write that succeeded.
//   profile_writer writer <path> <id> <count>
//       Waits for stdin to close, then for t = 0 .. count-1 writes
//       W<id>K<t>=t and Shared=<id>:<t> in section "Value".
//   profile_writer fsize <limit> <path> <key> <length>
//       With files limited to <limit> bytes, writes a value of <length> bytes
//       to <key> in section "Value"; exits 0 when the write reported success.
//       SIGXFSZ keeps its default action: a write past the limit ends the
//       writer by that signal.
//   profile_writer alternate <path> <length>
//       Sets K in section "Value" to <length> bytes of 'a', then of 'b', and
//       so on, forever; writes one byte to stdout after each write.
//   profile_writer shrink <path> <length>
//       Sets K in section "Value" to <length> letters x, then one fewer, and
//       so on down to one, then from <length> again, forever; writes one byte
//       to stdout after each write.
//   profile_writer patient <path>
//       With a handler for SIGTERM that restarts interrupted calls (as the
//       program's session end has), writes K=1 in section "Value" once;
//       exits 0 when it succeeded, 1 when it failed, plus 2 when SIGTERM came.
//   profile_writer module-path
//       Waits for stdin to close, then prints its own full path.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/module_path.h"
#include "platform/profile.h"

namespace {

constexpr std::string_view kSection = "Value";

void WaitForStdinToClose() {
  char buffer[64];
  while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
}

std::int64_t Number(const char* text) { return std::strtoll(text, nullptr, 10); }

int Sequence(const std::string& path, int keys) {
  std::vector<std::int32_t> values;
  values.reserve(static_cast<std::size_t>(keys));
  for (int j = 0; j < keys; ++j) {
    values.push_back(platform::GetPrivateProfileInt(kSection, "K" + std::to_string(j), 0, path));
  }
  // The file holds pass i for the first keys and pass i - 1 for the rest; go
  // on with the first key that is behind.
  int next = 0;
  while (next < keys && values[static_cast<std::size_t>(next)] == values[0]) {
    ++next;
  }
  std::int32_t pass = next == keys ? values[0] + 1 : values[0];
  if (next == keys) {
    next = 0;
  }
  for (;;) {
    for (int j = next; j < keys; ++j) {
      if (!platform::WritePrivateProfileString(kSection, "K" + std::to_string(j),
                                               std::to_string(pass), path)) {
        return 1;
      }
      if (::write(STDOUT_FILENO, "+", 1) != 1) {
        return 1;
      }
    }
    next = 0;
    ++pass;
  }
}

int Writer(const std::string& path, const std::string& id, int count) {
  WaitForStdinToClose();
  bool ok = true;
  for (int t = 0; t < count; ++t) {
    const std::string number = std::to_string(t);
    ok = platform::WritePrivateProfileString(kSection, "W" + id + "K" + number, number, path) && ok;
    ok = platform::WritePrivateProfileString(kSection, "Shared", id + ":" + number, path) && ok;
  }
  return ok ? 0 : 1;
}

int SizeLimited(rlim_t limit, const std::string& path, const char* key, std::size_t length) {
  const rlimit bound{limit, limit};
  if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) {
    return 2;
  }
  return platform::WritePrivateProfileString(kSection, key, std::string(length, 'x'), path) ? 0 : 1;
}

int Alternate(const std::string& path, std::size_t length) {
  for (char letter = 'b';; letter = letter == 'a' ? 'b' : 'a') {
    if (!platform::WritePrivateProfileString(kSection, "K", std::string(length, letter), path) ||
        ::write(STDOUT_FILENO, "+", 1) != 1) {
      return 1;
    }
  }
}

int Shrink(const std::string& path, std::size_t length) {
  for (;;) {
    for (std::size_t n = length; n > 0; --n) {
      if (!platform::WritePrivateProfileString(kSection, "K", std::string(n, 'x'), path) ||
          ::write(STDOUT_FILENO, "+", 1) != 1) {
        return 1;
      }
    }
  }
}

volatile std::sig_atomic_t g_terminated = 0;

int Patient(const std::string& path) {
  struct sigaction action {};
  action.sa_handler = [](int) { g_terminated = 1; };
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  const bool ok = platform::WritePrivateProfileString(kSection, "K", "1", path);
  return (ok ? 0 : 1) + (g_terminated != 0 ? 2 : 0);
}

int ModulePath() {
  WaitForStdinToClose();
  const std::string path = platform::ModuleFileName();
  return std::fwrite(path.data(), 1, path.size(), stdout) == path.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "sequence") {
    return Sequence(argv[2], static_cast<int>(Number(argv[3])));
  }
  if (args.size() == 4 && args[0] == "writer") {
    return Writer(argv[2], argv[3], static_cast<int>(Number(argv[4])));
  }
  if (args.size() == 5 && args[0] == "fsize") {
    return SizeLimited(static_cast<rlim_t>(Number(argv[2])), argv[3], argv[4],
                       static_cast<std::size_t>(Number(argv[5])));
  }
  if (args.size() == 3 && args[0] == "alternate") {
    return Alternate(argv[2], static_cast<std::size_t>(Number(argv[3])));
  }
  if (args.size() == 3 && args[0] == "shrink") {
    return Shrink(argv[2], static_cast<std::size_t>(Number(argv[3])));
  }
  if (args.size() == 2 && args[0] == "patient") {
    return Patient(argv[2]);
  }
  if (args.size() == 1 && args[0] == "module-path") {
    return ModulePath();
  }
  std::fputs(
      "usage: profile_writer sequence|writer|fsize|alternate|shrink|patient|module-path ...\n",
      stderr);
  return 2;
}
