// Where a profile file is read and written in the Windows build: the file at
// its path, or a per-user copy in the user's application data when neither
// the folder nor the file is the user's to write (Program Files for an
// ordinary user: a 64-bit program gets no redirection there), by the rule the
// Linux build keeps its per-user copy by.
#pragma once

#include <optional>
#include <string>

namespace platform::win32_detail {

// "%APPDATA%\Vellumbrix\<file name of path>" (the roaming application data
// folder of the user when APPDATA is unset or not a full path); `create`
// makes the missing folders. nullopt when there is no such folder.
std::optional<std::wstring> PerUserCopy(const std::wstring& path, bool create);

// The file a read of `path` (a full path) looks at: the per-user copy when
// the folder and the file are not the user's to write and the copy exists,
// else `path`.
std::wstring PlaceOfRead(const std::wstring& path);

// The file a write of `path` (a full path) changes: `path` itself when its
// folder may be written, or the file may (in place), or the folder is
// missing (the platform then fails); otherwise the per-user copy, made
// first from the file's text when it does not exist yet. nullopt when the
// copy is needed and cannot be had.
std::optional<std::wstring> PlaceOfWrite(const std::wstring& path);

}  // namespace platform::win32_detail
