// The running executable's own full path, the counterpart of
// GetModuleFileNameA for the application's module.
#pragma once

#include <string>

namespace platform {

// The full path of the running executable, as the process itself reports it
// (/proc/self/exe), of any length. When the executable has been deleted or
// replaced since it started, the path it was started under. "" when the
// process cannot tell.
std::string ModuleFileName();

}  // namespace platform
