// File access for the profile engine.
#include "profile_file.h"

#include <fcntl.h>

#include <cerrno>

namespace platform::profile_detail {

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

ReadResult ReadFile(const std::string& path, std::string& text, struct stat& info) {
  text.clear();
  const Fd fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
  if (!fd.valid()) {
    return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return ReadResult::kFailed;
  }
  std::size_t size = 0;
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  for (;;) {
    if (size == text.size()) {
      text.resize(text.size() * 2);
    }
    const ssize_t n = ::read(fd.get(), text.data() + size, text.size() - size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ReadResult::kFailed;
    }
    if (n == 0) {
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  text.resize(size);
  return ReadResult::kRead;
}

std::optional<std::string> PathString(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(path);
}

}  // namespace platform::profile_detail
