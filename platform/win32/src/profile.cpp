// The framework's profile operations on the platform's own private-profile
// functions, with every text converted with code page 932.
#include "platform/profile.h"

#include <string>

#include "platform/codepage.h"
#include "text/cp932.h"
#include "windows_api.h"

namespace platform {

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view path) {
  const std::wstring wide_section = Cp932ToWide(section);
  const std::wstring wide_key = Cp932ToWide(key);
  const std::wstring wide_path = Cp932ToWide(path);
  const UINT value = ::GetPrivateProfileIntW(wide_section.c_str(), wide_key.c_str(), default_value,
                                             wide_path.c_str());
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
  const std::wstring wide_path = Cp932ToWide(path);
  std::wstring buffer(buffer_size, L'\0');
  const DWORD length = ::GetPrivateProfileStringW(
      wide_section.c_str(), wide_key.c_str(), wide_default.c_str(), buffer.data(),
      static_cast<DWORD>(buffer.size()), wide_path.c_str());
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
  const std::wstring wide_path = Cp932ToWide(path);
  return ::WritePrivateProfileStringW(wide_section.c_str(), key ? wide_key.c_str() : nullptr,
                                      value ? wide_value.c_str() : nullptr,
                                      wide_path.c_str()) != FALSE;
}

}  // namespace platform
