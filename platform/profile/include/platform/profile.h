// Private-profile (INI) files, in the shape of the Win32 functions the
// application framework builds its profile operations on.
//
// Everything works on bytes in code page 932: a double-byte character is kept
// whole, so a trail byte such as 0x5C or 0x5D is never taken for a backslash
// or a bracket, and letter case is folded for single-byte ASCII letters only.
//
// Reading: section and key names match without regard to ASCII letter case
// and to blanks (space, tab) around them; blanks around '=' and around a value
// are not part of it, and a value in matching outer quotes (" or ') loses
// them. Only the first section of a name counts, and in it only the first line
// of a key. Lines end in CR LF, LF or CR. A file that is missing, unreadable or
// not a regular file reads as empty.
//
// Writing replaces the file as a whole: the new text goes to a fresh file
// beside it, which is flushed to disk and renamed over the old one, so the file
// is at any moment either the old one or the new one. Writers in several
// processes exclude one another for the whole read-modify-write through a lock
// on "<path>.lock". Every line the write does not concern stays byte for byte;
// lines the write makes end in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of `key` in `section` as an integer: leading white space skipped,
// an optional sign and the decimal digits that follow, the rest ignored, kept
// to its low 32 bits. A value that starts with anything else reads as 0. A
// missing file, section or key, an empty value or a line without '=' gives
// `default_value`.
std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view path);

// The text of `key` in `section`, or `default_value` when the file, the section
// or the key is missing, as it would come back in a buffer of `buffer_size`
// bytes: at most buffer_size - 1 bytes, never ending in half a double-byte
// character. A key line with nothing after '=' (or no '=') gives "".
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    std::string_view path);

// Sets `key` in `section` to `value`: replaces the value on the key's own line
// (keeping the spelling of the name), or adds the key at the end of its
// section, or adds the section at the end of the file, creating the file when
// it is missing (never its folder). A `value` of nullopt deletes the key's
// line; a `key` of nullopt deletes the whole section (every section of that
// name), and `value` is then ignored.
//
// Returns false, leaving the file as it was, when the file is read-only (no
// write permission bit at all, whatever the user), the user may not write it,
// it is not a regular file or cannot be read, its folder is missing or cannot
// be written, or the disk fills up; also when the arguments would break the
// file's lines: a CR or LF anywhere, ']' in the section name, '=' in the key
// name or a key name starting with '['. Otherwise a write that would change
// nothing (the value is already there, the key or section to delete is
// missing) succeeds without touching the file.
bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view path);

}  // namespace platform
