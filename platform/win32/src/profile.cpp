// The framework's profile operations on the platform's own private-profile
// functions: sections, keys and values converted with code page 932, the
// path (UTF-8) to UTF-16 as it is. Where the folder beside the file is not
// the user's to write, a per-user copy stands in (profile_place.h); a path
// too long for the platform's profile functions is worked on through a copy
// they can reach.
#include "platform/profile.h"

#include <string>

#include "codepage_wide.h"
#include "profile_place.h"
#include "text/cp932.h"
#include "wide_path.h"
#include "windows_api.h"

namespace platform {

namespace {

using win32_detail::FileExists;
using win32_detail::FullPath;
using win32_detail::MakeWholeFile;
using win32_detail::OverwriteFile;
using win32_detail::ReadWholeFile;
using win32_detail::TooLongForPlainForm;

// A path with no folder in it is the platform's to place (its Windows
// folder); any other is made full, for the rule of where it goes.
bool HasFolder(const std::wstring& path) {
  return path.find_first_of(L"\\/:") != std::wstring::npos;
}

std::wstring WidePath(std::string_view path) {
  const std::wstring wide = win32_detail::Utf8ToWide(path);
  return HasFolder(wide) ? FullPath(wide) : wide;
}

// The file the platform's profile functions work on for `path`: the file
// itself, or, when its path is too long for them (they stop at MAX_PATH,
// whatever form it has), a temporary in the user's temporary folder that
// holds the file's bytes and whose changes go back to the file.
class Reachable {
 public:
  explicit Reachable(std::wstring path) : path_(std::move(path)) {
    if (!TooLongForPlainForm(path_)) {
      return;
    }
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    std::wstring name(MAX_PATH + 1, L'\0');
    if (length == 0 || length > MAX_PATH ||
        ::GetTempFileNameW(folder.c_str(), L"vbx", 0, name.data()) == 0) {
      failed_ = true;
      return;
    }
    name.resize(name.find(L'\0'));
    temporary_ = name;
    original_ = ReadWholeFile(path_);
    if (original_ && !OverwriteFile(temporary_, *original_)) {
      failed_ = true;
    }
  }
  ~Reachable() {
    if (!temporary_.empty()) {
      ::DeleteFileW(temporary_.c_str());
    }
  }
  Reachable(const Reachable&) = delete;
  Reachable& operator=(const Reachable&) = delete;

  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const wchar_t* path() const {
    return temporary_.empty() ? path_.c_str() : temporary_.c_str();
  }

  // After a write: what it changed in the temporary goes to the file (a new
  // file appears whole).
  [[nodiscard]] bool WriteBack() const {
    if (temporary_.empty()) {
      return true;
    }
    const std::optional<std::string> bytes = ReadWholeFile(temporary_);
    if (!bytes) {
      return false;
    }
    if (bytes == original_) {
      return true;
    }
    return original_ && FileExists(path_) ? OverwriteFile(path_, *bytes)
                                          : MakeWholeFile(path_, *bytes);
  }

 private:
  std::wstring path_;
  std::wstring temporary_;
  std::optional<std::string> original_;
  bool failed_ = false;
};

std::wstring ReadPlace(std::string_view path) {
  const std::wstring wide = WidePath(path);
  return HasFolder(wide) ? win32_detail::PlaceOfRead(wide) : wide;
}

}  // namespace

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view path) {
  const std::wstring wide_section = Cp932ToWide(section);
  const std::wstring wide_key = Cp932ToWide(key);
  const Reachable file(ReadPlace(path));
  if (file.failed()) {
    return default_value;
  }
  const UINT value =
      ::GetPrivateProfileIntW(wide_section.c_str(), wide_key.c_str(), default_value, file.path());
  return static_cast<std::int32_t>(value);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    std::string_view path) {
  if (buffer_size == 0) {
    return {};
  }
  const std::wstring wide_section = Cp932ToWide(section);
  const std::wstring wide_key = Cp932ToWide(key);
  const std::wstring wide_default = Cp932ToWide(default_value);
  std::wstring buffer(buffer_size, L'\0');
  DWORD length = 0;
  {
    const Reachable file(ReadPlace(path));
    if (file.failed()) {
      buffer = wide_default;
      length = static_cast<DWORD>(buffer.size());
    } else {
      length =
          ::GetPrivateProfileStringW(wide_section.c_str(), wide_key.c_str(), wide_default.c_str(),
                                     buffer.data(), static_cast<DWORD>(buffer.size()), file.path());
    }
  }
  buffer.resize(length);
  std::string value = WideToCp932(buffer);
  // As a byte buffer of that size holds it: no half of a double-byte
  // character at the end.
  std::size_t keep = 0;
  while (keep < value.size()) {
    const std::size_t next = keep + text::Cp932CharLength(value, keep);
    if (next > buffer_size - 1) {
      break;
    }
    keep = next;
  }
  value.resize(keep);
  return value;
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view path) {
  const std::wstring wide_section = Cp932ToWide(section);
  const std::wstring wide_key = key ? Cp932ToWide(*key) : std::wstring();
  const std::wstring wide_value = value ? Cp932ToWide(*value) : std::wstring();
  const std::wstring wide_path = WidePath(path);
  const std::optional<std::wstring> place =
      HasFolder(wide_path) ? win32_detail::PlaceOfWrite(wide_path) : wide_path;
  if (!place) {
    return false;
  }
  const Reachable file(*place);
  if (file.failed()) {
    return false;
  }
  return ::WritePrivateProfileStringW(wide_section.c_str(), key ? wide_key.c_str() : nullptr,
                                      value ? wide_value.c_str() : nullptr, file.path()) != FALSE &&
         file.WriteBack();
}

}  // namespace platform
