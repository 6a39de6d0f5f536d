// File access for the profile engine.
#include "profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace platform::profile_detail {

// Carries the profile engine's system calls past interrupting signals and bounds the time spent
// waiting for a lock. A whole-file read opens the file, checks that it is regular, tries for the
// shared lock, and only then takes the size that its buffer is made from. Threads share the last
// file whose lock was given up on and the set of reports already printed, each behind its own
// mutex.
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

bool ReadAllFrom(int fd, std::size_t expected, std::string& text) {
  std::size_t size = 0;
  // The spare byte shows growth: with 100 expected, a read of 100 leaves one free and ends the
  // loop, while 101 fills the buffer, which doubles to 202 and is read on.
  text.resize(expected + 1);
  for (;;) {
    if (size == text.size()) {
      text.resize(text.size() * 2);
    }
    const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    size += static_cast<std::size_t>(n);
    // A short read up to the size the lock holds still is the end; a read
    // of nothing is the end in any case.
    if (n == 0 || (size == expected && size < text.size())) {
      break;
    }
  }
  text.resize(size);
  return true;
}

bool LockWithin(int fd, int operation) {
  if (::flock(fd, operation | LOCK_NB) == 0) {
    return true;
  }
  if (errno != EWOULDBLOCK && errno != EINTR) {
    return false;
  }
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  // Short steps: a holder that saves again and again frees the lock only
  // for the few microseconds between two saves, which a long sleep misses.
  constexpr long kStepNs = 100000;
  for (;;) {
    timespec pause{0, kStepNs};
    ::nanosleep(&pause, nullptr);
    if (::flock(fd, operation | LOCK_NB) == 0) {
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return false;
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
    const long long waited_ms =
        (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (waited_ms >= kLockWaitMilliseconds) {
      // The last flock may have left EINTR here; LockForReading remembers a file as stuck only on
      // EWOULDBLOCK.
      errno = EWOULDBLOCK;
      return false;
    }
  }
}

void LockForReading(int fd) {
  static std::mutex mutex;
  static dev_t stuck_device = 0;
  static ino_t stuck_inode = 0;
  // Tried before the remembered file is looked at, so a lock that has since been freed is still
  // taken.
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return;
  }
  {
    // Released before the wait below, so one thread's wait does not hold up the others.
    const std::scoped_lock lock(mutex);
    if (info.st_dev == stuck_device && info.st_ino == stuck_inode) {
      return;
    }
  }
  if (!LockWithin(fd, LOCK_SH) && errno == EWOULDBLOCK) {
    const std::scoped_lock lock(mutex);
    // Only one file is remembered; a later stuck one takes its place.
    stuck_device = info.st_dev;
    stuck_inode = info.st_ino;
  }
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
  LockForReading(fd.get());
  // The size may have changed while the lock was awaited, so it is taken again.
  if (::fstat(fd.get(), &info) != 0) {
    return ReadResult::kFailed;
  }
  return ReadAllFrom(fd.get(), static_cast<std::size_t>(info.st_size), text) ? ReadResult::kRead
                                                                             : ReadResult::kFailed;
}

void ReportUnsaved(const std::string& path, std::string_view why) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, std::string>> told;
  const std::scoped_lock lock(mutex);
  if (!told.emplace(path, std::string(why)).second) {
    return;
  }
  std::fprintf(stderr, "vellumbrix: the settings cannot be saved in %s: %.*s\n", path.c_str(),
               static_cast<int>(why.size()), why.data());
}

std::optional<std::string> PathString(std::string_view path) {
  // An embedded NUL would end the C string early, naming a different file.
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(path);
}

}  // namespace platform::profile_detail
