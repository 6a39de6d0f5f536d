#include "settings/settings.h"

#include <charconv>
#include <iterator>

#include "platform/profile.h"

namespace settings {

std::string SettingsPathFor(std::string_view module_path) {
  const std::size_t kept =
      module_path.size() > kExecutableNameLength ? module_path.size() - kExecutableNameLength : 0;
  std::string path(module_path.substr(0, kept));
  path += kFileName;
  return path;
}

SavedValues ReadSavedValues(std::string_view settings_path) {
  SavedValues values;
  for (const SavedKey& key : kSavedKeys) {
    values.*key.field =
        platform::GetPrivateProfileInt(kSection, key.name, key.default_value, settings_path);
  }
  return values;
}

bool WriteSavedValues(const SavedValues& values, std::string_view settings_path) {
  bool all = true;
  for (const SavedKey& key : kSavedKeys) {
    char text[16];
    const auto result = std::to_chars(std::begin(text), std::end(text), values.*key.field);
    all = platform::WritePrivateProfileString(
              kSection, key.name,
              std::string_view(text, static_cast<std::size_t>(result.ptr - text)), settings_path) &&
          all;
  }
  return all;
}

}  // namespace settings
