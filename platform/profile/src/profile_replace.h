// Replacing a profile file safely: which file a write replaces and whether it
// may, the new text written beside it and renamed over it, and the lock that
// keeps writers in several processes apart.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile_file.h"
#include "profile_format.h"

namespace platform::profile_detail {

// The file a write really replaces: a symbolic link at the path is followed,
// so that the link stays and its target gets the new text.
std::optional<std::string> WriteTarget(const std::string& path);

// Whether a write may replace the file at `path`: it is missing, or it is a
// regular file that is not read-only and that this user may write. A file
// without any write permission bit counts as read-only for every user, root
// included, as a read-only file does on the platform we stand in for.
bool MayReplace(const std::string& path);

// Puts the old text with the splices applied into a new file and renames it
// over `path`. `old_info` is the old file's status, or nullptr when there was
// none; its owner and permission bits go to the new file.
bool ReplaceFile(const std::string& path, std::string_view text, const std::vector<Splice>& splices,
                 const struct stat* old_info);

// Holds an exclusive lock on "<path>.lock" for one read-modify-write. The lock
// is on a file of its own because the settings file is replaced by another
// inode on every write: a lock on it would not stop a writer that opened the
// new one.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path);
  [[nodiscard]] bool held() const { return fd_.valid(); }

 private:
  Fd fd_;
};

}  // namespace platform::profile_detail
