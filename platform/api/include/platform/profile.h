// Private-profile (INI) files, in the shape of the Win32 functions the
// application framework builds its profile operations on. Sections, keys and
// values are code page 932 bytes; a path is the file system's bytes (UTF-8
// of the platform's UTF-16 on Windows), of any length.
//
// On Windows these are the platform's own functions (GetPrivateProfileIntW,
// GetPrivateProfileStringW, WritePrivateProfileStringW): the file's format
// and every rule of reading and writing are the platform's, and where
// neither the folder nor the file is the user's to write, a per-user copy,
// "%APPDATA%\Vellumbrix\<file name>", stands in for the file by the rule
// below. What follows is the Linux build's engine (platform/profile), which
// follows the platform's rules.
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
// A file that starts with the UTF-16LE byte order mark is read as the code
// page 932 text it converts to, and written in UTF-16LE: only the characters
// a write concerns change.
//
// Writing replaces the file as a whole where it can: the new text goes to a
// hidden temporary file beside it (".<name>.tmp"), which is flushed to disk
// and renamed over the old one, so the file is at any moment either the old
// one or the new one; the new file keeps the old one's owner, mode and
// extended attributes (its access list among them). A file that does not
// exist yet appears only whole: the temporary gets the whole text first and
// then takes the file's name by a hard link (or a rename that replaces
// nothing), so a writer that made the file first is never overwritten. A
// file in a folder the user may not write, a file with more than one link, a
// file whose owner or attributes a new file could not keep are written in
// place instead (from the first changed byte on, then cut to length and
// flushed; a shorter text is padded with blanks up to the old length until
// the cut): a writer killed in the middle can leave the new text followed by
// a blank line, or, in a write cut inside, the new text up to some byte and
// the old text from there on; every byte before the first change is always
// intact. Writers in several processes exclude one another for the whole
// read-modify-write through a lock on the file itself, and readers take it
// shared, so that no reader sees half a write; a lock another process keeps
// for more than a few seconds makes the write fail (said on standard error)
// and the read go on without it. Nothing else is created beside the file; a
// temporary file left by a killed writer goes at the next write, or at the
// next read when the file itself is missing.
//
// Where neither the folder nor the file (if any) is the user's to write, a
// per-user copy stands in for the file: "$XDG_CONFIG_HOME/vellumbrix/<name>"
// (by default under "<home>/.config", the home being HOME or, where HOME is
// unset or not absolute, the password database's). Reads use it once it
// exists; the first write creates it as a copy of the file, then changes it.
// Missing folders are made for the user only; the "vellumbrix" folder is
// used only when it is the user's and nobody else may write it (one of the
// user's that others may write is closed first). Where the copy has no place
// (no home, a folder that cannot be made or is another user's, a link that
// leads nowhere) the write fails and says so on standard error, naming the
// file: the values would be lost without a word otherwise.
//
// Every line the write does not concern stays byte for byte; lines the write
// makes end in CR LF.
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
// write permission bit at all, whatever the user) or the user may not write it
// in a folder the user may write, it is not a regular file or cannot be read,
// its folder is missing, the per-user copy is needed and cannot be made, or the
// disk fills up; also when the arguments would break the file's lines: a CR or
// LF anywhere, ']' in the section name, '=' in the key name, a key name
// starting with '[', or a section or key name ending in a lead byte with no
// byte after it. Otherwise a write that would change
// nothing (the value is already there, the key or section to delete is
// missing) succeeds without touching the file.
bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view path);

}  // namespace platform
