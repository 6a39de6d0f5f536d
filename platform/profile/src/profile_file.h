// File access for the profile engine: a descriptor that closes itself, open
// and write that go on after a signal, and reading a whole regular file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::profile_detail {

// An open file descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  ~Fd() { Reset(); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = -1;
  }
  // Closes the descriptor held, if any, and holds `fd` instead.
  void Adopt(int fd) {
    Reset();
    fd_ = fd;
  }
  // Closes the descriptor, reporting whether the close succeeded.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

// open(2) with close-on-exec and without taking a controlling terminal,
// tried again when a signal interrupts it.
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// Writes all of `data`, going on after a signal; false on any error.
bool WriteAll(int fd, std::string_view data);

enum class ReadResult { kRead, kMissing, kFailed };

// Reads a whole regular file in one go. Opening without blocking keeps a FIFO
// or a device at the path from stalling the program; only a regular file is
// read.
ReadResult ReadFile(const std::string& path, std::string& text, struct stat& info);

// The path as the system calls want it, or nullopt when it cannot name a file.
std::optional<std::string> PathString(std::string_view path);

}  // namespace platform::profile_detail
