// Characters of code page 932 (the Japanese Windows code page, a superset of
// Shift_JIS): which bytes start a double-byte character and how a text walks
// character by character, as the Windows platform walks it.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// Whether `byte` starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Whether `byte` may be the second byte of an assigned double-byte character
// (0x40-0x7E, 0x80-0xFC). Only a converter needs this: walking a text does
// not look at the second byte.
constexpr bool IsCp932TrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The length in bytes (1 or 2) of the character that starts at `pos` in
// `text`: a lead byte takes the byte after it along, whatever that byte is,
// unless the lead byte is the last byte. 0 at or past the end.
std::size_t Cp932CharLength(std::string_view text, std::size_t pos);

// Where the character before `pos` starts, walking from the front of `text`
// (0 when `pos` is 0). A `pos` inside a double-byte character gives the start
// of that character.
std::size_t Cp932PreviousCharStart(std::string_view text, std::size_t pos);

}  // namespace text
