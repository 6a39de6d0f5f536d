// The running executable's own full path (GetModuleFileNameW, in code page
// 932), and where a path's file name starts.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "" when the platform cannot tell.
std::string ModuleFileName();

// The file name of a path: what follows its last '\\', '/' or drive colon,
// by code page 932 characters (a trail byte 0x5C is no separator).
std::string_view PathFileName(std::string_view path);

}  // namespace platform
