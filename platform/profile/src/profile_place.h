// Where a profile file is read and written, and how a write changes it: the
// file at the path, or a per-user copy when its folder and the file are not
// the user's to write; replaced whole, or written in place where replacing
// would lose something.
#pragma once

#include <optional>
#include <string>

namespace platform::profile_detail {

enum class WriteMode {
  kReplace,  // a temporary beside the file, renamed over it
  kInPlace,  // the file's own bytes rewritten
};

struct WritePlace {
  std::string path;  // the file the write changes
  WriteMode mode = WriteMode::kReplace;
  // When the write goes to a per-user copy that does not exist yet: the file
  // whose text the copy starts from.
  std::optional<std::string> copy_of;
};

// Where and how a write of the file at `path` (a symbolic link already
// followed) goes, or nullopt when it cannot be written:
// - a folder the user may write: the file itself, failing for a file there
//   the user may not write (or that has no write bit at all), replaced
//   unless it has more than one link or a new file could not keep its owner;
// - a folder the user may not write, with a file there the user may write:
//   the file itself, in place;
// - a folder the user may not write, with no file or one the user may not
//   write, and any file under /usr (the system's tree, which nobody writes
//   at run time, root included): the per-user copy (PerUserCopy); a missing
//   folder outside /usr fails. Where
//   the copy has no place (no home, a folder that cannot be made or is not
//   safe, a link that leads nowhere), the user is told on standard error
//   (ReportUnsaved): the values would be lost otherwise.
std::optional<WritePlace> PlaceOfWrite(const std::string& path);

// The file a read of `path` looks at: the per-user copy when the folder and
// the file are not the user's to write (or the file is under /usr) and the
// copy exists, else `path`
// (where the copy does not exist, a temporary file a dead writer left
// beside it is removed).
std::string PlaceOfRead(const std::string& path);

// The per-user copy of the file at `path`: the same file name in
// "$XDG_CONFIG_HOME/vellumbrix/" (by default "<home>/.config/vellumbrix/",
// the home folder being HOME or, where HOME is unset or not absolute, the
// password database's). `create` makes the folders that are missing (for the
// user only). The folder must be the user's and closed to others (a folder of
// the user's that others may write is closed first). nullopt, with `why`
// saying what is wrong, when there is no such folder.
std::optional<std::string> PerUserCopy(const std::string& path, bool create, std::string& why);

}  // namespace platform::profile_detail
