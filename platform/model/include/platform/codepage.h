// Code page 932 (the Japanese Windows code page, a superset of Shift_JIS) and
// UTF-8. The program's texts are code page 932 bytes throughout; these
// conversions are for a view's boundary and terminal output only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 of code page 932 text, through glibc's "CP932" converter. Never fails
// and never throws for any input: a byte that starts no valid character (or a
// valid double-byte pair the code page leaves unassigned) becomes U+FFFD, and
// conversion goes on after it.
std::string Cp932ToUtf8(std::string_view cp932);

// Code page 932 of UTF-8 text. Never fails and never throws for any input: a
// character the code page cannot hold becomes '?', and so does each maximal
// piece of a malformed UTF-8 sequence (the longest start of a well-formed
// one, or else a single byte); conversion goes on after it.
std::string Utf8ToCp932(std::string_view utf8);

// Whether `byte` starts a double-byte character in code page 932
// (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length in bytes (1 or 2) of the character that starts at `pos` in
// `text`; a lead byte at the very end counts as one byte. 0 at or past the end.
std::size_t Cp932CharLength(std::string_view text, std::size_t pos);

}  // namespace platform
