// Changing a profile file: the lock on the file itself, a hidden temporary
// beside it flushed and renamed over it, or the new text written in place.
#include "profile_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::profile_detail {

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

int FlockRetrying(int fd, int operation) {
  int rc = -1;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void SyncFolder(const std::string& path) {
  const Fd folder(OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  if (folder.valid()) {
    ::fsync(folder.get());
  }
}

std::string Applied(std::string_view text, const std::vector<Splice>& splices) {
  std::string result;
  std::size_t pos = 0;
  for (const Splice& splice : splices) {
    result.append(text.substr(pos, splice.begin - pos)).append(splice.text);
    pos = splice.end;
  }
  result.append(text.substr(pos));
  return result;
}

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

std::string TemporaryName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + "." + BaseNameOf(path) + ".tmp";
}

void RemoveStaleTemporary(const std::string& path) {
  const std::string temporary = TemporaryName(path);
  struct stat info {};
  if (::lstat(temporary.c_str(), &info) != 0) {
    return;
  }
  const Fd fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
  struct stat locked {};
  struct stat now {};
  if (fd.valid() && ::fstat(fd.get(), &locked) == 0 && S_ISREG(locked.st_mode) &&
      FlockRetrying(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::stat(path.c_str(), &now) == 0 &&
      SameFile(locked, now)) {
    ::unlink(temporary.c_str());
  }
}

LockedFile::Result LockedFile::Open(const std::string& path, bool writable) {
  // A bounded number of tries: each one that fails saw another writer
  // replace the file, so many writers at once may need a few.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    fd_.Adopt(OpenRetrying(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK));
    if (!fd_.valid()) {
      return errno == ENOENT ? Result::kMissing : Result::kFailed;
    }
    if (::fstat(fd_.get(), &info_) != 0 || !S_ISREG(info_.st_mode)) {
      fd_.Reset();
      return Result::kFailed;
    }
    if (LockAndCheck(path)) {
      return Result::kLocked;
    }
    if (!fd_.valid()) {
      return Result::kFailed;
    }
    fd_.Reset();
  }
  return Result::kFailed;
}

bool LockedFile::Create(const std::string& path) {
  fd_.Adopt(OpenRetrying(path.c_str(), O_RDONLY | O_CREAT | O_EXCL, 0666));
  if (!fd_.valid() || ::fstat(fd_.get(), &info_) != 0) {
    fd_.Reset();
    return false;
  }
  if (!LockAndCheck(path)) {
    fd_.Reset();
    return false;
  }
  return true;
}

// Locks the open file and checks it is still the one at the path. On a lock
// that fails the descriptor goes; on a file replaced meanwhile it stays, for
// the caller to try again.
bool LockedFile::LockAndCheck(const std::string& path) {
  if (FlockRetrying(fd_.get(), LOCK_EX) != 0) {
    fd_.Reset();
    return false;
  }
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0 || !SameFile(now, info_)) {
    return false;
  }
  // What the file is now, under the lock.
  return ::fstat(fd_.get(), &info_) == 0;
}

bool ReplaceFile(const std::string& path, std::string_view text, const std::vector<Splice>& splices,
                 const struct stat* old_info) {
  const std::string temp_name = TemporaryName(path);
  // Under the lock a temporary file can only be one a dead writer left.
  ::unlink(temp_name.c_str());
  Fd fd(OpenRetrying(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                     old_info != nullptr ? 0600 : 0666));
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
      // Only where CanKeepOwner said so does a write come here; should the
      // change be refused all the same, the text is still saved.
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

bool WriteInPlace(int fd, std::string_view text, const std::vector<Splice>& splices) {
  if (splices.empty()) {
    return true;
  }
  const std::string updated = Applied(text, splices);
  const std::size_t first = splices.front().begin;
  if (updated.size() > text.size()) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        updated.size() > limit.rlim_cur) {
      return false;
    }
    const auto old_size = static_cast<off_t>(text.size());
    const auto grow = static_cast<off_t>(updated.size() - text.size());
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, old_size, grow) != 0 && errno == ENOSPC) {
      return false;
    }
  }
  if (::lseek(fd, static_cast<off_t>(first), SEEK_SET) < 0) {
    return false;
  }
  bool ok = WriteAll(fd, std::string_view(updated).substr(first));
  ok = ok && ::ftruncate(fd, static_cast<off_t>(updated.size())) == 0;
  return ok && ::fsync(fd) == 0;
}

bool CanKeepOwner(const struct stat& info) {
  const uid_t user = ::geteuid();
  if (user == 0) {
    return true;
  }
  if (info.st_uid != user) {
    return false;
  }
  if (info.st_gid == ::getegid()) {
    return true;
  }
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) {
    return false;
  }
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == info.st_gid) {
      return true;
    }
  }
  return false;
}

}  // namespace platform::profile_detail
