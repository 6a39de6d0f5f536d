// The private-profile format written out from its rules, apart from the
// engine, for the profile fuzz target to compare the engine with: the
// characters and lines of a file, what a read gives and what a write leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile_reference {

// The characters of code page 932 text: a lead byte and the byte after it
// make one, every other byte is one.
std::vector<std::string_view> Characters(std::string_view text);

// The text without the blanks (space, tab) around it.
std::string_view TrimBlanks(std::string_view text);

// A value without matching outer quotes (" or ').
std::string_view Unquote(std::string_view value);

enum class Kind { kBlank, kHeader, kKey };

struct Line {
  std::string body;  // without the line end
  std::string eol;   // "\r\n", "\n", "\r" or "" (the last line only)
  Kind kind = Kind::kBlank;
  std::string name;   // a header's or a key's name, trimmed
  std::string value;  // a key's value, trimmed, quotes kept
  bool has_equals = false;
};

// The lines of a text, each classified.
std::vector<Line> Parse(std::string_view text);

// The value of a key as a read gives it, nullopt when the key is missing.
std::optional<std::string> RefValue(const std::optional<std::string>& text,
                                    std::string_view section, std::string_view key);

// A value read as a number: white space, one sign, digits, modulo 2^32.
std::int32_t RefInt(std::string_view value);

// What fits a buffer of `size` bytes: at most size - 1 bytes, whole characters.
std::string Cut(std::string_view text, std::size_t size);

// The arguments a write must refuse: they would break the file's lines.
bool ArgumentsBreakLines(std::string_view section, const std::optional<std::string>& key,
                         const std::optional<std::string>& value);

// The texts a successful write may leave (one, except where a new key may go
// among the blank lines at the end of its section).
std::vector<std::string> Expected(const std::optional<std::string>& before,
                                  std::string_view section_arg,
                                  const std::optional<std::string>& key_arg,
                                  const std::optional<std::string>& value);

}  // namespace profile_reference
