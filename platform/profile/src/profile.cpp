// The profile engine's three functions: reading a value, reading it as a
// number, and one read-modify-write of a file under the file's own lock.
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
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

// Reads the whole file through the open descriptor.
bool ReadLocked(int fd, std::string& text) {
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      return true;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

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
  const std::optional<WritePlace> place = target ? PlaceOfWrite(*target) : std::nullopt;
  if (!place) {
    return false;
  }
  const bool in_place = place->mode == WriteMode::kInPlace;

  // A bounded number of rounds: another writer may create or remove the
  // file between looking and locking.
  for (int round = 0; round < 100; ++round) {
    LockedFile file;
    std::string text;
    bool created = false;
    switch (file.Open(place->path, in_place)) {
      case LockedFile::Result::kFailed:
        return false;
      case LockedFile::Result::kLocked:
        if (!ReadLocked(file.fd(), text)) {
          return false;
        }
        break;
      case LockedFile::Result::kMissing:
        if (in_place) {
          return false;
        }
        text = StartingText(*place);
        // A write that would change nothing creates no file either.
        if (Edits(text, section, key, value).empty()) {
          return true;
        }
        // The new file is created empty, to be locked, and replaced at once
        // by the whole text.
        if (!file.Create(place->path)) {
          continue;
        }
        created = true;
        break;
    }
    if (!in_place && !created) {
      // Rechecked under the lock: the file may have changed meanwhile.
      const std::optional<WritePlace> now = PlaceOfWrite(*target);
      if (!now || now->path != place->path) {
        return false;
      }
    }
    const std::vector<Splice> splices = Edits(text, section, key, value);
    if (splices.empty()) {
      return true;
    }
    bool ok = false;
    if (in_place) {
      ok = WriteInPlace(file.fd(), text, splices);
    } else {
      ok = ReplaceFile(place->path, text, splices, created ? nullptr : &file.info());
    }
    if (!ok && created) {
      ::unlink(place->path.c_str());
    }
    return ok;
  }
  return false;
}

std::optional<std::string> ReadText(std::string_view path) {
  const std::optional<std::string> given = PathString(path);
  if (!given) {
    return std::nullopt;
  }
  const std::optional<std::string> target = WriteTarget(*given);
  const std::string name = target ? PlaceOfRead(*target) : *given;
  RemoveStaleTemporary(name);
  std::string text;
  struct stat info {};
  if (ReadFile(name, text, info) != ReadResult::kRead) {
    return std::nullopt;
  }
  if (IsUtf16(text)) {
    return Utf16Text(text).text();
  }
  return text;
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
