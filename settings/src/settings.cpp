// The settings path rule.
#include "settings/settings.h"

namespace settings {

std::string SettingsPathFor(std::string_view module_path) {
  // Without the length check, the unsigned subtraction would wrap for short paths. A 19-byte path
  // keeps 5 bytes.
  const std::size_t kept =
      module_path.size() > kExecutableNameLength ? module_path.size() - kExecutableNameLength : 0;
  std::string path(module_path.substr(0, kept));
  path += kFileName;
  return path;
}

}  // namespace settings
