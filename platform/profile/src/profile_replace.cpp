// Changing a profile file: the lock on the file itself, a hidden temporary
// beside it flushed and then linked or renamed into place, or the new text
// written in place.
#include "profile_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "profile_xattr.h"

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void SyncFolder(const std::string& path) {
  const Fd folder(OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  if (folder.valid()) {
    ::fsync(folder.get());
  }
}

// Whether a file of `size` bytes stays within the file-size limit: a write
// past it would end the process (SIGXFSZ) halfway.
bool WithinSizeLimit(std::size_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         size <= limit.rlim_cur;
}

// Removes the temporary `name` when it is a dead writer's: `wait` waits for a
// live writer to finish with it (as long as LockWithin waits), else only a
// free one goes. `held` is a file this process holds the lock on already: a
// temporary that is another link to it is a leftover (its writer died after
// linking it), removed at once. False when a live writer still has it.
bool RemoveStale(const std::string& name, bool wait, const struct stat* held) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISREG(info.st_mode) || (held != nullptr && SameFile(info, *held))) {
    return ::unlink(name.c_str()) == 0 || errno == ENOENT;
  }
  const Fd fd(OpenRetrying(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) {
    return errno == ENOENT;
  }
  const bool locked =
      wait ? LockWithin(fd.get(), LOCK_EX) : ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
  if (!locked) {
    return false;
  }
  struct stat open {};
  struct stat now {};
  if (::fstat(fd.get(), &open) == 0 && ::lstat(name.c_str(), &now) == 0 && SameFile(open, now)) {
    return ::unlink(name.c_str()) == 0 || errno == ENOENT;
  }
  return true;
}

// This writer's temporary file beside a profile file: created, locked and
// checked to be still the file at its name, so that no other writer removes
// it; removed on every way out but the one that gives it the file's name.
class Temporary {
 public:
  explicit Temporary(const std::string& path) : name_(TemporaryName(path)) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd_.valid() && !named_) {
      ::unlink(name_.c_str());
    }
  }

  // Creates it with `mode` (before the umask). A temporary already there is
  // removed when its writer is dead and waited for when it is alive.
  bool Take(mode_t mode, const struct stat* held) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      fd_.Adopt(OpenRetrying(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode));
      if (!fd_.valid()) {
        if (errno != EEXIST || !RemoveStale(name_, true, held)) {
          return false;
        }
        continue;
      }
      struct stat open {};
      struct stat now {};
      // Between the creation and the lock another writer may have taken it
      // for a dead one's and removed it: then it is not ours to use.
      if (LockWithin(fd_.get(), LOCK_EX) && ::fstat(fd_.get(), &open) == 0 &&
          ::lstat(name_.c_str(), &now) == 0 && SameFile(open, now)) {
        return true;
      }
      fd_.Reset();
    }
    return false;
  }

  [[nodiscard]] int fd() const { return fd_.get(); }
  [[nodiscard]] const std::string& name() const { return name_; }
  // The temporary has become the file: nothing to remove.
  void Named() { named_ = true; }
  // Flushes it to the disk and closes it; false on an error.
  bool Finish() { return ::fsync(fd_.get()) == 0; }

 private:
  std::string name_;
  Fd fd_;
  bool named_ = false;
};

}  // namespace

std::optional<std::string> WriteTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  // A link another user made is followed only when that user owns the
  // folder it lies in too (the folder's owner may put anything there anyway).
  struct stat folder {};
  if (info.st_uid != ::geteuid() &&
      (::stat(FolderOf(path).c_str(), &folder) != 0 || folder.st_uid != info.st_uid)) {
    return std::nullopt;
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
  static_cast<void>(RemoveStale(TemporaryName(path), false, nullptr));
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
    const Result result = LockAndCheck(path);
    if (result != Result::kMissing) {
      return result;
    }
  }
  fd_.Reset();
  return Result::kFailed;
}

// Locks the open file and checks it is still the one at the path: kMissing
// when it was replaced or removed meanwhile, for the caller to try again.
LockedFile::Result LockedFile::LockAndCheck(const std::string& path) {
  if (!LockWithin(fd_.get(), LOCK_EX)) {
    const bool busy = errno == EWOULDBLOCK;
    fd_.Reset();
    return busy ? Result::kBusy : Result::kFailed;
  }
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0 || !SameFile(now, info_)) {
    return Result::kMissing;
  }
  // What the file is now, under the lock.
  if (::fstat(fd_.get(), &info_) != 0) {
    fd_.Reset();
    return Result::kFailed;
  }
  return Result::kLocked;
}

CreateResult CreateFile(const std::string& path, std::string_view text) {
  if (!WithinSizeLimit(text.size())) {
    return CreateResult::kFailed;
  }
  Temporary temporary(path);
  if (!temporary.Take(0666, nullptr) || !WriteAll(temporary.fd(), text) || !temporary.Finish()) {
    return CreateResult::kFailed;
  }
  if (::link(temporary.name().c_str(), path.c_str()) == 0) {
    // The file is whole at its name now; the temporary's name goes while
    // its lock still keeps others off it.
    ::unlink(temporary.name().c_str());
    temporary.Named();
    SyncFolder(path);
    return CreateResult::kCreated;
  }
  if (errno == EEXIST) {
    return CreateResult::kExists;
  }
  // A file system without hard links: a rename that replaces nothing.
  if (::renameat2(AT_FDCWD, temporary.name().c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) ==
      0) {
    temporary.Named();
    SyncFolder(path);
    return CreateResult::kCreated;
  }
  return errno == EEXIST ? CreateResult::kExists : CreateResult::kFailed;
}

ReplaceResult ReplaceFile(const std::string& path, std::string_view text,
                          const std::vector<Splice>& splices, int old_fd,
                          const struct stat& old_info) {
  std::size_t size = text.size();
  for (const Splice& splice : splices) {
    size = size - (splice.end - splice.begin) + splice.text.size();
  }
  if (!WithinSizeLimit(size)) {
    return ReplaceResult::kFailed;
  }
  Temporary temporary(path);
  if (!temporary.Take(0600, &old_info)) {
    return ReplaceResult::kFailed;
  }
  const int fd = temporary.fd();
  struct stat info {};
  if (::fstat(fd, &info) == 0 &&
      (info.st_uid != old_info.st_uid || info.st_gid != old_info.st_gid)) {
    // Only where CanKeepOwner said so does a write come here; should the
    // change be refused all the same, the text is still saved.
    const int kept = ::fchown(fd, old_info.st_uid, old_info.st_gid);
    static_cast<void>(kept);
  }
  if (::fchmod(fd, old_info.st_mode & 07777) != 0) {
    return ReplaceResult::kFailed;
  }
  // After the mode: an access list sets the group bits as its mask.
  if (!CopyExtendedAttributes(old_fd, fd)) {
    return ReplaceResult::kCannotKeep;
  }
  bool ok = true;
  std::size_t pos = 0;
  for (const Splice& splice : splices) {
    ok = ok && WriteAll(fd, text.substr(pos, splice.begin - pos)) && WriteAll(fd, splice.text);
    pos = splice.end;
  }
  ok = ok && WriteAll(fd, text.substr(pos)) && temporary.Finish();
  if (!ok || ::rename(temporary.name().c_str(), path.c_str()) != 0) {
    return ReplaceResult::kFailed;
  }
  temporary.Named();
  SyncFolder(path);
  return ReplaceResult::kReplaced;
}

bool WriteInPlace(int fd, std::string_view text, const std::vector<Splice>& splices) {
  if (splices.empty()) {
    return true;
  }
  const std::string updated = Applied(text, splices);
  const std::size_t first = splices.front().begin;
  std::string_view tail = std::string_view(updated).substr(first);
  std::string padded;
  if (updated.size() > text.size()) {
    if (!WithinSizeLimit(updated.size())) {
      return false;
    }
    const auto old_size = static_cast<off_t>(text.size());
    const auto grow = static_cast<off_t>(updated.size() - text.size());
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, old_size, grow) != 0 && errno == ENOSPC) {
      return false;
    }
  } else if (updated.size() < text.size()) {
    // Blanks over the old text's last bytes until the cut: a line of spaces
    // reads as nothing, and a last line without its line end only gains
    // blanks after its value, which reading drops.
    const std::size_t blanks = text.size() - updated.size();
    padded.reserve(tail.size() + blanks);
    padded.append(tail).append(blanks, ' ');
    if (blanks >= 2) {
      padded.replace(padded.size() - 2, 2, "\r\n");
    }
    tail = padded;
  }
  auto offset = static_cast<off_t>(first);
  while (!tail.empty()) {
    const ssize_t n = ::pwrite(fd, tail.data(), tail.size(), offset);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    tail.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return ::ftruncate(fd, static_cast<off_t>(updated.size())) == 0 && ::fsync(fd) == 0;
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
