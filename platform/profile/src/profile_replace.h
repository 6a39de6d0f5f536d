// Changing a profile file safely: the lock on the file itself that keeps
// writers in several processes apart, the new text written beside the file
// and renamed over it, or written into the file in place.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile_file.h"
#include "profile_format.h"

namespace platform::profile_detail {

// The file a write really changes: a symbolic link at the path is followed,
// so that the link stays and its target gets the new text.
std::optional<std::string> WriteTarget(const std::string& path);

// The hidden temporary file a replacement of `path` writes first: "." plus
// the file's name plus ".tmp", in the file's folder. Only the holder of the
// file's lock creates it, so one found by the holder, or by anybody who can
// take the lock, was left by a writer that died.
std::string TemporaryName(const std::string& path);

// Removes a temporary file left beside `path` by a writer that died, when the
// lock on `path` can be taken at once; a live writer holds it while its
// temporary file exists.
void RemoveStaleTemporary(const std::string& path);

// The file at a path, open and locked exclusively (flock) for one
// read-modify-write. Taking the lock is checked against the path: when the
// file was replaced (renamed over) or removed while this one waited, the
// lock is on a file nobody reads any more, so it is dropped and taken again
// on the file now at the path.
class LockedFile {
 public:
  enum class Result { kLocked, kMissing, kFailed };

  // Opens and locks the file at `path`; `writable` opens it for writing too.
  // kMissing when there is no file; kFailed when it is not a regular file,
  // cannot be opened or cannot be locked.
  Result Open(const std::string& path, bool writable);
  // Creates the file at `path`, empty, and locks it; false when a file
  // appeared there first (or on any error).
  bool Create(const std::string& path);

  [[nodiscard]] int fd() const { return fd_.get(); }
  [[nodiscard]] const struct stat& info() const { return info_; }

 private:
  bool LockAndCheck(const std::string& path);
  Fd fd_;
  struct stat info_ {};
};

// Puts the old text with the splices applied into the temporary file and
// renames it over `path`. `old_info` is the old file's status, or nullptr when
// there was none; its owner and permission bits go to the new file.
bool ReplaceFile(const std::string& path, std::string_view text, const std::vector<Splice>& splices,
                 const struct stat* old_info);

// Writes the old text with the splices applied into the open file `fd` itself
// from the first changed byte on, then cuts it to the new length and flushes
// it. The room the new text needs is taken beforehand where the file system
// allows, so that a full disk fails before anything is written.
bool WriteInPlace(int fd, std::string_view text, const std::vector<Splice>& splices);

// Whether a new file put in the place of one with `info` could be given the
// same owner and group.
bool CanKeepOwner(const struct stat& info);

}  // namespace platform::profile_detail
