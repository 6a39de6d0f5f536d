// Where a profile file is read and written, and how a write changes it.
#include "profile_place.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "profile_replace.h"

namespace platform::profile_detail {

namespace {

constexpr std::string_view kPerUserFolder = "vellumbrix";

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MayWrite(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

enum class Folder { kWritable, kClosed, kMissing };

Folder FolderState(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Folder::kMissing;
  }
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? Folder::kWritable
                                                                             : Folder::kClosed;
}

// A file the user may write: a regular file with a write bit that the access
// check lets this user write (a file without any write bit is read-only for
// every user, root included, as on the platform we stand in for).
bool FileWritable(const std::string& path, const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 && MayWrite(path);
}

std::optional<std::string> Absolute(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') {
    return std::nullopt;
  }
  return std::string(value);
}

// The user's home folder: HOME when it names an absolute folder, else the
// password database's.
std::optional<std::string> Home() {
  if (std::optional<std::string> home = Absolute("HOME")) {
    return home;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// Makes `folder` and every missing folder above it, for the user only.
bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode);
  }
  if (errno != ENOENT) {
    return false;
  }
  const std::string parent = FolderOf(folder);
  if (parent != folder && parent != "/" && !MakeFolders(parent)) {
    return false;
  }
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Whether the per-user folder may hold the user's file: a folder of the
// user's own that nobody else may write (one that others may write is
// tightened first). `why` says what is wrong otherwise.
bool SafeFolder(const std::string& folder, std::string& why) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    why = "there is no folder " + folder;
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    why = "the folder " + folder + " belongs to another user";
    return false;
  }
  if ((info.st_mode & 022) != 0 && ::chmod(folder.c_str(), info.st_mode & 07755) != 0) {
    why = "other users may write the folder " + folder;
    return false;
  }
  return true;
}

// Where the file at `path` goes when it is written in its own folder.
std::optional<WritePlace> InOwnFolder(const std::string& path, bool folder_writable) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT || !folder_writable) {
      return std::nullopt;
    }
    return WritePlace{path, WriteMode::kReplace, std::nullopt};
  }
  if (!FileWritable(path, info)) {
    return std::nullopt;
  }
  const bool in_place = !folder_writable || info.st_nlink > 1 || !CanKeepOwner(info);
  return WritePlace{path, in_place ? WriteMode::kInPlace : WriteMode::kReplace, std::nullopt};
}

// Whether the file lies in the system's own tree, where a packaged program
// is installed: nothing there is written at run time, by root neither, so
// every user, root included, keeps a per-user copy.
bool InSystemTree(const std::string& path) { return path.starts_with("/usr/"); }

// Whether the folder and the file are not the user's to write, or the file
// is in the system's tree, so that the per-user copy stands in for the file.
bool Redirected(const std::string& path) {
  if (InSystemTree(path)) {
    return true;
  }
  if (FolderState(FolderOf(path)) != Folder::kClosed) {
    return false;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT;
  }
  return S_ISREG(info.st_mode) && !FileWritable(path, info);
}

}  // namespace

std::optional<std::string> PerUserCopy(const std::string& path, bool create, std::string& why) {
  std::optional<std::string> base = Absolute("XDG_CONFIG_HOME");
  if (!base) {
    const std::optional<std::string> home = Home();
    if (!home) {
      why = "no home folder to keep a copy in";
      return std::nullopt;
    }
    base = *home == "/" ? "/.config" : *home + "/.config";
  }
  const std::string folder = *base + "/" + std::string(kPerUserFolder);
  if (create && !MakeFolders(folder)) {
    why = "the folder " + folder + " cannot be made (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!SafeFolder(folder, why)) {
    return std::nullopt;
  }
  return folder + "/" + BaseNameOf(path);
}

std::optional<WritePlace> PlaceOfWrite(const std::string& path) {
  if (!InSystemTree(path)) {
    switch (FolderState(FolderOf(path))) {
      case Folder::kMissing:
        return std::nullopt;
      case Folder::kWritable:
        return InOwnFolder(path, true);
      case Folder::kClosed:
        break;
    }
    if (!Redirected(path)) {
      return InOwnFolder(path, false);
    }
  }
  std::string why;
  const std::optional<std::string> copy = PerUserCopy(path, true, why);
  if (!copy) {
    ReportUnsaved(path, why);
    return std::nullopt;
  }
  const std::optional<std::string> target = WriteTarget(*copy);
  if (!target) {
    ReportUnsaved(path, "the copy " + *copy + " is a symbolic link that leads nowhere");
    return std::nullopt;
  }
  std::optional<WritePlace> place;
  if (FolderState(FolderOf(*target)) == Folder::kWritable) {
    place = InOwnFolder(*target, true);
  }
  if (!place) {
    ReportUnsaved(path, "the copy " + *target + " cannot be written");
    return std::nullopt;
  }
  if (::access(target->c_str(), F_OK) != 0) {
    place->copy_of = path;
  }
  return place;
}

std::string PlaceOfRead(const std::string& path) {
  if (!Redirected(path)) {
    return path;
  }
  std::string why;
  const std::optional<std::string> copy = PerUserCopy(path, false, why);
  const std::optional<std::string> target = copy ? WriteTarget(*copy) : std::nullopt;
  if (!target) {
    return path;
  }
  struct stat info {};
  if (::stat(target->c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    return *target;
  }
  // No copy yet: what a writer killed while making it left goes.
  RemoveStaleTemporary(*target);
  return path;
}

}  // namespace platform::profile_detail
