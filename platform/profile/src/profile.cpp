// The profile engine's three functions: reading a value, reading it as a
// number, and one read-modify-write of a file under the file's own lock.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <utility>
#include <vector>

#include "profile_file.h"
#include "profile_format.h"
#include "profile_place.h"
#include "profile_replace.h"
#include "profile_utf16.h"
#include "text/lenient_int.h"

namespace platform {
namespace profile_detail {
namespace {

// The edits one write makes to the file's bytes; a UTF-16 file is edited as
// its code page 932 text and the edits mapped back onto its bytes.
std::vector<Splice> Edits(std::string_view bytes, std::string_view section,
                          std::optional<std::string_view> key,
                          std::optional<std::string_view> value) {
  const auto edit = [&](std::string_view text) {
    const std::string_view name = Trim(section);
    if (!key) {
      return DeleteSection(text, name);
    }
    if (!value) {
      return DeleteKey(text, name, Trim(*key));
    }
    return SetKey(text, name, Trim(*key), *value);
  };
  if (IsUtf16(bytes)) {
    const Utf16Text utf16(bytes);
    return utf16.ToBytes(edit(utf16.text()));
  }
  return edit(bytes);
}

// The text a per-user copy starts from: the file it copies, or nothing.
std::string StartingText(const WritePlace& place) {
  std::string text;
  struct stat info {};
  if (!place.copy_of || ReadFile(*place.copy_of, text, info) != ReadResult::kRead) {
    text.clear();
  }
  return text;
}

// The text a file read through `fd` gives: a UTF-16 file's as code page 932.
std::optional<std::string> DecodedText(std::string& bytes) {
  if (IsUtf16(bytes)) {
    return Utf16Text(bytes).text();
  }
  return std::move(bytes);
}

// One write, once the file it changes is open and locked: in place, or
// replaced, or in place after all where a new file could not keep the old
// one's attributes.
bool ChangeLocked(const WritePlace& place, const LockedFile& file, std::string_view text,
                  const std::vector<Splice>& splices) {
  if (place.mode == WriteMode::kInPlace) {
    return WriteInPlace(file.fd(), text, splices);
  }
  switch (ReplaceFile(place.path, text, splices, file.fd(), file.info())) {
    case ReplaceResult::kReplaced:
      return true;
    case ReplaceResult::kFailed:
      return false;
    case ReplaceResult::kCannotKeep:
      break;
  }
  // The lock stays on `file`; the writing goes through a descriptor of the
  // same file open for writing.
  const Fd writable(OpenRetrying(place.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK));
  struct stat info {};
  return writable.valid() && ::fstat(writable.get(), &info) == 0 &&
         info.st_dev == file.info().st_dev && info.st_ino == file.info().st_ino &&
         WriteInPlace(writable.get(), text, splices);
}

bool Write(std::string_view section, std::optional<std::string_view> key,
           std::optional<std::string_view> value, std::string_view path) {
  if (!ArgumentsFit(section, key, value)) {
    return false;
  }
  const std::optional<std::string> given = PathString(path);
  if (!given || given->back() == '/') {
    return false;
  }
  const std::optional<std::string> target = WriteTarget(*given);
  if (!target) {
    ReportUnsaved(*given, "a symbolic link that leads nowhere or that another user owns");
    return false;
  }

  // A bounded number of rounds: another writer may create, remove or
  // replace the file between looking and locking.
  for (int round = 0; round < 100; ++round) {
    const std::optional<WritePlace> place = PlaceOfWrite(*target);
    if (!place) {
      return false;
    }
    const bool in_place = place->mode == WriteMode::kInPlace;
    if (!in_place) {
      RemoveStaleTemporary(place->path);
    }
    LockedFile file;
    std::string text;
    switch (file.Open(place->path, in_place)) {
      case LockedFile::Result::kFailed:
        return false;
      case LockedFile::Result::kBusy:
        ReportUnsaved(place->path, "another program has kept the file locked");
        return false;
      case LockedFile::Result::kMissing: {
        if (in_place) {
          return false;
        }
        text = StartingText(*place);
        const std::vector<Splice> splices = Edits(text, section, key, value);
        // A write that would change nothing creates no file either.
        if (splices.empty()) {
          return true;
        }
        switch (CreateFile(place->path, Applied(text, splices))) {
          case CreateResult::kCreated:
            return true;
          case CreateResult::kFailed:
            return false;
          case CreateResult::kExists:
            continue;
        }
        return false;
      }
      case LockedFile::Result::kLocked:
        if (!ReadAllFrom(file.fd(), static_cast<std::size_t>(file.info().st_size), text)) {
          return false;
        }
        break;
    }
    // Rechecked under the lock: the file may have changed meanwhile (a new
    // link, another owner), and with it how it is written.
    const std::optional<WritePlace> now = PlaceOfWrite(*target);
    if (!now || now->path != place->path) {
      return false;
    }
    if (now->mode != place->mode) {
      continue;
    }
    const std::vector<Splice> splices = Edits(text, section, key, value);
    return splices.empty() || ChangeLocked(*now, file, text, splices);
  }
  return false;
}

// Reads the file the open descriptor `fd` (locked) names into `text`: a
// file that fits the first read needs no more calls; a longer one must be a
// regular file. False when it cannot be read, or on a longer file that is
// not a regular file.
bool ReadOpen(int fd, std::string& text) {
  constexpr std::size_t kFirstRead = 16384;
  thread_local std::array<char, kFirstRead> buffer;
  ssize_t n = 0;
  do {
    n = ::read(fd, buffer.data(), buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    return false;
  }
  text.assign(buffer.data(), static_cast<std::size_t>(n));
  if (static_cast<std::size_t>(n) < buffer.size()) {
    return true;
  }
  struct stat info {};
  std::string rest;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  if (!ReadAllFrom(fd, size > text.size() ? size - text.size() : 0, rest)) {
    return false;
  }
  text += rest;
  return true;
}

// The text of the file a read of `path` looks at, or nullopt when it is
// missing or cannot be read. The common case takes four calls: a file at the
// path itself (no link) that this user may open for writing is the file to
// read, and no per-user copy stands in for it (the open is the check of the
// permission, the mount and the folder at once; a file of no more than one
// read that is not a regular file reads as what it gives).
std::optional<std::string> ReadText(std::string_view path) {
  const std::optional<std::string> given = PathString(path);
  if (!given) {
    return std::nullopt;
  }
  std::string text;
  {
    const Fd fd(OpenRetrying(given->c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK));
    if (fd.valid()) {
      // A reader that cannot have the lock in time reads all the same: a
      // stuck writer is no reason to show nothing.
      LockForReading(fd.get());
      if (!ReadOpen(fd.get(), text)) {
        return std::nullopt;
      }
      return DecodedText(text);
    }
  }
  const std::optional<std::string> target = WriteTarget(*given);
  if (!target) {
    return std::nullopt;
  }
  const std::string name = PlaceOfRead(*target);
  struct stat info {};
  switch (ReadFile(name, text, info)) {
    case ReadResult::kRead:
      return DecodedText(text);
    case ReadResult::kMissing:
      RemoveStaleTemporary(name);
      return std::nullopt;
    case ReadResult::kFailed:
      return std::nullopt;
  }
  return std::nullopt;
}

// The value of a key as GetPrivateProfileString gives it, or nullopt when the
// key is missing.
std::optional<std::string> ReadValue(std::string_view section, std::string_view key,
                                     std::string_view path) {
  const std::optional<std::string> text = ReadText(path);
  if (!text) {
    return std::nullopt;
  }
  const std::optional<KeyLine> entry = FindKey(*text, Trim(section), Trim(key));
  if (!entry) {
    return std::nullopt;
  }
  return std::string(Unquote(entry->value));
}

}  // namespace
}  // namespace profile_detail

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view path) {
  try {
    const std::optional<std::string> value = profile_detail::ReadValue(section, key, path);
    return value && !value->empty() ? text::ReadLenientInt(*value) : default_value;
  } catch (const std::exception&) {
    return default_value;
  }
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    std::string_view path) {
  try {
    const std::optional<std::string> value = profile_detail::ReadValue(section, key, path);
    const std::string_view text = value ? std::string_view(*value) : default_value;
    return std::string(profile_detail::CutForBuffer(text, buffer_size));
  } catch (const std::exception&) {
    return {};
  }
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view path) {
  try {
    return profile_detail::Write(section, key, value, path);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace platform
