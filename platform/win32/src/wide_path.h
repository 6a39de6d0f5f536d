// Paths in the Windows build: the framework carries them as UTF-8 of the
// platform's UTF-16 (so every character of a folder's name survives, whatever
// code page the texts use), and the file functions get them back as UTF-16,
// in the extended form ("\\?\") where a path is too long for the plain one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32_detail {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// The full path of `path` (relative to the current folder, '/' taken for
// '\\'); `path` itself when the platform cannot tell.
std::wstring FullPath(const std::wstring& path);

// Whether the platform's functions that stop at MAX_PATH cannot take `path`.
bool TooLongForPlainForm(std::wstring_view path);

// The form of a full path the file functions take at any length:
// "\\?\C:\..." or "\\?\UNC\server\share\..."; paths already in that form,
// and those of no drive or share, unchanged.
std::wstring ExtendedPath(const std::wstring& full_path);

// The folder of a full path (without the last separator) and its last part.
std::wstring FolderOf(const std::wstring& full_path);
std::wstring FileNameOf(const std::wstring& full_path);

// A file's bytes; nullopt when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::wstring& path);

// Whether a file exists at `path` (a folder does not count).
bool FileExists(const std::wstring& path);

// Whether a new file can be made in `folder`: one is made and removed at
// once, since only the attempt says (an access list, a read-only medium,
// Wine's view of the host's permissions).
bool FolderWritable(const std::wstring& folder);

// Whether the existing file at `path` opens for writing.
bool FileWritable(const std::wstring& path);

// Makes a file that does not exist yet with `bytes`, so that it appears only
// whole: a temporary beside it gets the bytes and then the name, by a move
// that replaces nothing. True also when another writer made the file first
// (its text is then kept).
bool MakeWholeFile(const std::wstring& path, std::string_view bytes);

// Writes `bytes` over the existing file at `path` in place (what the
// platform's profile functions do too), cut to their length and flushed.
bool OverwriteFile(const std::wstring& path, std::string_view bytes);

// Makes `folder` and the missing folders above it.
bool MakeFolders(const std::wstring& folder);

}  // namespace platform::win32_detail
