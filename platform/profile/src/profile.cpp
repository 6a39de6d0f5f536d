// The profile engine's three functions: reading a value, reading it as a
// number, and one read-modify-write of a file under its lock.
#include "platform/profile.h"

#include <sys/stat.h>

#include <exception>
#include <vector>

#include "profile_file.h"
#include "profile_format.h"
#include "profile_replace.h"
#include "text/lenient_int.h"

namespace platform {
namespace profile_detail {
namespace {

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
  // The checks before the lock keep a read-only file or a missing folder from
  // getting a lock file; they are repeated under the lock.
  if (!target || !MayReplace(*target)) {
    return false;
  }
  const WriteLock lock(*target);
  if (!lock.held() || !MayReplace(*target)) {
    return false;
  }

  std::string text;
  struct stat info {};
  const ReadResult read = ReadFile(*target, text, info);
  if (read == ReadResult::kFailed) {
    return false;
  }

  const std::string_view name = Trim(section);
  std::vector<Splice> splices;
  if (!key) {
    splices = DeleteSection(text, name);
  } else if (!value) {
    splices = DeleteKey(text, name, Trim(*key));
  } else {
    splices = SetKey(text, name, Trim(*key), *value);
  }
  if (splices.empty()) {
    return true;
  }
  return ReplaceFile(*target, text, splices, read == ReadResult::kRead ? &info : nullptr);
}

std::optional<std::string> ReadText(std::string_view path) {
  const std::optional<std::string> name = PathString(path);
  if (!name) {
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  if (ReadFile(*name, text, info) != ReadResult::kRead) {
    return std::nullopt;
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
