// Code page 932 (the Japanese Windows code page, a superset of Shift_JIS) and
// UTF-8. The program's texts are code page 932 bytes throughout; these
// conversions are for a view's boundary and terminal output only. Walking the
// characters of a text is text/cp932.h's.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The window model converts through glibc's "CP932" converter; the Windows
// build through the platform's own (MultiByteToWideChar and
// WideCharToMultiByte with code page 932 named, never the process's ANSI
// code page), where what the platform cannot convert becomes its default
// character.

// UTF-8 of code page 932 text. Never fails and never throws for any input: a
// byte that starts no valid character (or a valid double-byte pair the code
// page leaves unassigned) becomes U+FFFD, and conversion goes on after it.
std::string Cp932ToUtf8(std::string_view cp932);

// Code page 932 of UTF-8 text. Never fails and never throws for any input: a
// character the code page cannot hold becomes '?', and so does each maximal
// piece of a malformed UTF-8 sequence (the longest start of a well-formed
// one, or else a single byte); conversion goes on after it.
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace platform
