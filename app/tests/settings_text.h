// The settings file's text as the program writes it for a set of values,
// built from the saved-value table: what tests compare a written file with.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "ui/saved_values.h"

namespace ui {

// The value lines, "Key=value\r\n" in the file's order, leaving out `except`.
inline std::string SettingsLines(const CSavedValues& values, std::string_view except = {}) {
  std::string text;
  for (const SavedValue& value : kSavedValues) {
    if (value.key != except) {
      text += std::string(value.key) + "=" + std::to_string(values.*value.app_field) + "\r\n";
    }
  }
  return text;
}

// The whole file the program writes where there was none.
inline std::string SettingsText(const CSavedValues& values) {
  return "[" + std::string(settings::kSection) + "]\r\n" + SettingsLines(values);
}

inline void PrintTo(const CSavedValues& values, std::ostream* out) {
  for (const SavedValue& value : kSavedValues) {
    *out << value.key << '=' << values.*value.app_field << ' ';
  }
}

}  // namespace ui
