// Replacing a profile file: a temporary beside it, flushed and renamed over
// it, and the lock on "<path>.lock" for one read-modify-write.
#include "profile_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace platform::profile_detail {

namespace {

constexpr std::string_view kLockSuffix = ".lock";
// A temporary file is named "<file name>.tmp-" plus kTempNameLength letters
// and digits. Under the lock nobody else has one open, so any such file found
// then was left by a writer that died.
constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempNameLength = 6;

}  // namespace

std::optional<std::string> WriteTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::nullopt;
  }
  std::string target(resolved);
  std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc)
  return target;
}

bool MayReplace(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) {
    return false;
  }
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string prefix = BaseNameOf(path) + std::string(kTempInfix);
  DIR* folder = ::opendir(FolderOf(path).c_str());
  if (folder == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name(entry->d_name);
    if (name.size() == prefix.size() + kTempNameLength && name.starts_with(prefix)) {
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
  }
  ::closedir(folder);
}

// Creates a new, uniquely named file beside `path` with the given mode
// (subject to the umask), returning its descriptor and filling in its name.
Fd CreateTemporary(const std::string& path, mode_t mode, std::string& name) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      (static_cast<std::uint64_t>(::getpid()) << 32U));
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + std::string(kTempInfix);
    for (std::size_t i = 0; i < kTempNameLength; ++i) {
      name += kLetters[pick(random)];
    }
    Fd fd(OpenRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
    if (fd.valid() || errno != EEXIST) {
      return fd;
    }
  }
  return {};
}

void SyncFolder(const std::string& path) {
  const Fd folder(OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  if (folder.valid()) {
    ::fsync(folder.get());
  }
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view text, const std::vector<Splice>& splices,
                 const struct stat* old_info) {
  RemoveStaleTemporaries(path);
  std::string temp_name;
  Fd fd = CreateTemporary(path, old_info != nullptr ? 0600 : 0666, temp_name);
  if (!fd.valid()) {
    return false;
  }
  // The temporary goes on every way out but the rename, exceptions included.
  struct RemoveUnlessRenamed {
    explicit RemoveUnlessRenamed(const std::string& temporary_name) : name(temporary_name) {}
    const std::string& name;
    bool renamed = false;
    RemoveUnlessRenamed(const RemoveUnlessRenamed&) = delete;
    RemoveUnlessRenamed& operator=(const RemoveUnlessRenamed&) = delete;
    ~RemoveUnlessRenamed() {
      if (!renamed) {
        ::unlink(name.c_str());
      }
    }
  } temporary{temp_name};
  bool ok = true;
  if (old_info != nullptr) {
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 &&
        (info.st_uid != old_info->st_uid || info.st_gid != old_info->st_gid)) {
      // Best effort: only a privileged user may give the file away.
      static_cast<void>(::fchown(fd.get(), old_info->st_uid, old_info->st_gid));
    }
    ok = ::fchmod(fd.get(), old_info->st_mode & 07777) == 0;
  }
  std::size_t pos = 0;
  for (const Splice& splice : splices) {
    ok = ok && WriteAll(fd.get(), text.substr(pos, splice.begin - pos)) &&
         WriteAll(fd.get(), splice.text);
    pos = splice.end;
  }
  ok = ok && WriteAll(fd.get(), text.substr(pos));
  ok = ok && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp_name.c_str(), path.c_str()) == 0;
  if (!ok) {
    return false;
  }
  temporary.renamed = true;
  SyncFolder(path);
  return true;
}

WriteLock::WriteLock(const std::string& path)
    : fd_(OpenRetrying((path + std::string(kLockSuffix)).c_str(), O_RDONLY | O_CREAT, 0666)) {
  if (!fd_.valid()) {
    return;
  }
  int rc = -1;
  do {
    rc = ::flock(fd_.get(), LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    fd_.Reset();
  }
}

}  // namespace platform::profile_detail
