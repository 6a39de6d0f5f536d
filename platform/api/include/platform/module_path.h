// The running executable's own full path, the counterpart of
// GetModuleFileName for the application's module, and where a path's file
// name starts. On Windows the path is UTF-8 of what GetModuleFileNameW
// gives, every character of it kept.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The full path of the running executable, as the process itself reports it
// (/proc/self/exe on Linux), of any length. When the executable has been
// deleted or replaced since it started, the path it was started under. ""
// when the process cannot tell.
std::string ModuleFileName();

// The file name of a path: what follows its last '/' (on Windows also '\\'
// and a drive's colon); all of it when it has none.
std::string_view PathFileName(std::string_view path);

}  // namespace platform
