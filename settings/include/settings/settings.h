// The settings file: where it lies, and the six values the program keeps in
// it between runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

// The settings file's name, and the number of bytes cut from the end of the
// executable's path before it is appended (the length of "Vellumbrix.EXE").
inline constexpr std::string_view kFileName = "Vellumbrix.INI";
inline constexpr std::size_t kExecutableNameLength = 14;

// The settings path for the executable at `module_path`: the path without its
// last 14 bytes (nothing when it is shorter) followed by "Vellumbrix.INI".
// The cut counts bytes and ignores the actual name, so under a name of another
// length the file lands elsewhere. The whole path is used, however long.
std::string SettingsPathFor(std::string_view module_path);

// The six saved values, signed 32-bit integers taken as they are. The
// defaults are those of kSavedKeys (DefaultSavedValues).
struct SavedValues {
  std::int32_t video = 0;  // video bitrate, kbps (1K = 1024)
  std::int32_t audio = 0;  // audio bitrate, kbps (1K = 1024)
  std::int32_t time = 0;   // running time, seconds
  std::int32_t size = 0;   // target size, KByte (1K = 1000 bytes)
  std::int32_t hosei = 0;  // authoring-overhead switch, 0 off, 1 on
  std::int32_t per = 0;    // authoring-overhead percentage

  friend bool operator==(const SavedValues&, const SavedValues&) = default;
};

inline constexpr std::string_view kSection = "Value";

struct SavedKey {
  std::string_view name;
  std::int32_t default_value;
  std::int32_t SavedValues::*field;
};

// The keys of section "Value" with their defaults, in the order they are read
// and written.
inline constexpr std::array<SavedKey, 6> kSavedKeys{{
    {"Video", 0, &SavedValues::video},
    {"Audio", 0, &SavedValues::audio},
    {"Time", 0, &SavedValues::time},
    {"Size", 0, &SavedValues::size},
    {"Hosei", 0, &SavedValues::hosei},
    {"Per", 3, &SavedValues::per},
}};

constexpr SavedValues DefaultSavedValues() {
  SavedValues values;
  for (const SavedKey& key : kSavedKeys) {
    values.*key.field = key.default_value;
  }
  return values;
}

// Reads the six keys in table order; a key that is missing gives its default.
SavedValues ReadSavedValues(std::string_view settings_path);

// Writes all six keys in table order, each as "%d" text, whether changed or
// not. Returns whether every write succeeded; a failed write changes nothing
// and the others are still made.
bool WriteSavedValues(const SavedValues& values, std::string_view settings_path);

}  // namespace settings
