// The running executable's own full path (GetModuleFileNameW, as UTF-8 of
// the platform's UTF-16: every character of it kept, of any length), and
// where a path's file name starts.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "" when the platform cannot tell.
std::string ModuleFileName();

// The file name of a path: what follows its last '\\', '/' or drive colon.
std::string_view PathFileName(std::string_view path);

}  // namespace platform
