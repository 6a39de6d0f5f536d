// Changing a profile file safely: the lock on the file itself that keeps
// writers in several processes apart, a new file that appears only whole,
// the new text written beside the file and renamed over it, or written into
// the file in place.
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
// so that the link stays and its target gets the new text. A link that
// another user owns is followed only in a folder of that same user's (a
// link planted in a folder others may write is not): nullopt, as for a link
// that leads nowhere.
std::optional<std::string> WriteTarget(const std::string& path);

// The hidden temporary file a replacement or a creation of `path` writes
// first: "." plus the file's name plus ".tmp", in the file's folder. Its
// writer holds a lock on it (flock) from its creation until it is renamed or
// removed, so one that can be locked is a dead writer's.
std::string TemporaryName(const std::string& path);

// Removes a temporary file left beside `path` by a writer that died: one that
// can be locked at once and is still the file at its name. A live writer's
// stays.
void RemoveStaleTemporary(const std::string& path);

// The file at a path, open and locked exclusively (flock) for one
// read-modify-write. Taking the lock is checked against the path: when the
// file was replaced (renamed over) or removed while this one waited, the
// lock is on a file nobody reads any more, so it is dropped and taken again
// on the file now at the path.
class LockedFile {
 public:
  // kBusy: another process held the lock for longer than the wait allows.
  enum class Result { kLocked, kMissing, kFailed, kBusy };

  // Opens and locks the file at `path`; `writable` opens it for writing too.
  // kMissing when there is no file; kFailed when it is not a regular file,
  // cannot be opened or cannot be locked.
  Result Open(const std::string& path, bool writable);

  [[nodiscard]] int fd() const { return fd_.get(); }
  [[nodiscard]] const struct stat& info() const { return info_; }

 private:
  Result LockAndCheck(const std::string& path);
  Fd fd_;
  struct stat info_ {};
};

enum class CreateResult { kCreated, kExists, kFailed };

// Creates the file at `path` holding `text`: the whole text goes to the
// temporary file and is flushed, and only then does the file take its name,
// by a hard link (or, where the file system has none, a rename that replaces
// nothing). kExists when another writer made the file first: the caller
// starts again with that file.
CreateResult CreateFile(const std::string& path, std::string_view text);

enum class ReplaceResult { kReplaced, kFailed, kCannotKeep };

// Puts the old text with the splices applied into the temporary file and
// renames it over `path`. The old file (open as `old_fd`, status `old_info`)
// gives the new one its owner, mode and extended attributes (its ACL among
// them); kCannotKeep, with nothing changed, when they cannot all be kept, for
// the caller to write in place.
ReplaceResult ReplaceFile(const std::string& path, std::string_view text,
                          const std::vector<Splice>& splices, int old_fd,
                          const struct stat& old_info);

// Writes the old text with the splices applied into the open file `fd` itself
// from the first changed byte on, then cuts it to the new length and flushes
// it. A shorter text is followed by blanks up to the old length in the same
// write, so that a writer killed before the cut leaves a blank line, not the
// old text's last bytes. The room the new text needs is taken beforehand
// where the file system allows, so that a full disk fails before anything is
// written.
bool WriteInPlace(int fd, std::string_view text, const std::vector<Splice>& splices);

// Whether a new file put in the place of one with `info` could be given the
// same owner and group.
bool CanKeepOwner(const struct stat& info);

}  // namespace platform::profile_detail
