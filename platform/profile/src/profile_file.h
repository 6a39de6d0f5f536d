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

// How long a reader or a writer waits for the lock another process holds on
// a file before it gives up: a holder that keeps it longer is stuck.
inline constexpr int kLockWaitMilliseconds = 3000;

// Takes the flock `operation` (LOCK_SH or LOCK_EX) on `fd`, waiting at most
// kLockWaitMilliseconds. The wait sleeps in short steps rather than blocking
// in flock, so that a signal handled meanwhile (which restarts a blocking
// flock) cannot keep it waiting past the time. False on a timeout (errno
// EWOULDBLOCK) or an error.
bool LockWithin(int fd, int operation);

// Takes the shared lock a reader takes, or gives up as LockWithin does: a
// reader goes on without it then. A file whose lock a reader of this process
// has given up on once is not waited for again (a start-up reads it several
// times, and its holder is stuck).
void LockForReading(int fd);

enum class ReadResult { kRead, kMissing, kFailed };

// Reads the rest of the open file into `text`, which is sized for
// `expected` bytes first: the file's size as fstat gave it under a lock that
// keeps writers out, so that one read normally takes it all.
bool ReadAllFrom(int fd, std::size_t expected, std::string& text);

// Reads a whole regular file in one go, under a shared lock (read without it
// when the lock cannot be had in time). Opening without blocking keeps a FIFO
// or a device at the path from stalling the program; only a regular file is
// read.
ReadResult ReadFile(const std::string& path, std::string& text, struct stat& info);

// Tells the user on standard error that the values could not be saved in
// (or read from) `path`, and why; once for each file and reason in a process.
// The program's only word about a settings failure: one that would otherwise
// lose the values silently.
void ReportUnsaved(const std::string& path, std::string_view why);

// The path as the system calls want it, or nullopt when it cannot name a file.
std::optional<std::string> PathString(std::string_view path);

}  // namespace platform::profile_detail
