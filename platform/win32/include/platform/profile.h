// Private-profile (INI) files: the platform's own functions
// (GetPrivateProfileIntW, GetPrivateProfileStringW,
// WritePrivateProfileStringW) in the shape the framework's profile
// operations use. Section, key and value are code page 932 bytes, converted
// with that code page; the path is UTF-8 (as ModuleFileName gives it), of any
// length. The file's format and every rule of reading and writing are the
// platform's. Where neither the folder nor the file is the user's to write,
// a per-user copy, "%APPDATA%\Vellumbrix\<file name>", stands in for the
// file: reads use it once it exists, and the first write makes it as a copy
// of the file, then changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view path);

// As it comes back in a buffer of `buffer_size` bytes: at most
// buffer_size - 1 bytes, never ending in half a double-byte character.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    std::string_view path);

// A `value` of nullopt deletes the key; a `key` of nullopt the section.
bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view path);

}  // namespace platform
