#include "platform/module_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string_view>

namespace platform {
namespace {

constexpr const char* kSelf = "/proc/self/exe";

// The target of the link /proc/self/exe, of whatever length, or "".
std::string ReadSelfLink() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(kSelf, path.data(), path.size());
    if (n < 0) {
      return {};
    }
    const auto length = static_cast<std::size_t>(n);
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string ModuleFileName() {
  try {
    std::string path = ReadSelfLink();
    // Once the executable is deleted or replaced (an upgrade while it runs),
    // the kernel reports its path with " (deleted)" after it. A file that
    // really has that name is the running executable itself.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) {
      struct stat running {};
      struct stat named {};
      if (::stat(kSelf, &running) == 0 &&
          (::stat(path.c_str(), &named) != 0 || !SameFile(running, named))) {
        path.resize(path.size() - kDeleted.size());
      }
    }
    return path;
  } catch (const std::exception&) {
    return {};
  }
}

std::string_view PathFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
