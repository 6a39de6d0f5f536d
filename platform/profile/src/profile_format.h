// The text of a private-profile file, as the profile engine reads and edits
// it: names, the key line that counts, and the edits of a write as ranges of
// the old text to replace. Pure text, no files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile_detail {

// The text without the blanks (space, tab) around it.
std::string_view Trim(std::string_view text);

// A value without the matching outer quotes (" or ') it may have.
std::string_view Unquote(std::string_view value);

// At most size - 1 bytes of text, cut before a double-byte character that
// does not fit whole.
std::string_view CutForBuffer(std::string_view text, std::size_t size);

// A line inside a section that is not blank: a key, with or without '='.
struct KeyLine {
  std::string_view name;   // trimmed
  std::string_view value;  // trimmed text after the first '='
  bool has_equals = false;
};

// The line of `key` that counts: the first in the first section of that name.
std::optional<KeyLine> FindKey(std::string_view text, std::string_view section,
                               std::string_view key);

// An edit: the bytes [begin, end) of the old text give way to `text`. The new
// text is the old one with the splices applied in order.
struct Splice {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

// The old text with the splices applied.
std::string Applied(std::string_view text, const std::vector<Splice>& splices);

// Sets `key` in the first section named `section`: its line replaced, or the
// key added after the section's last line that is not blank, or the section
// added at the end. No splices when the value is already there.
std::vector<Splice> SetKey(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

// Removes every line of the key in the section that counts, so that the key
// reads as missing afterwards. Every other line keeps its line end: where a
// removal would join a lone CR before it and an LF after it into one CR LF,
// an empty line (CR LF) stays in its place.
std::vector<Splice> DeleteKey(std::string_view text, std::string_view section,
                              std::string_view key);

// Removes every section of the name, from its header to the next header.
std::vector<Splice> DeleteSection(std::string_view text, std::string_view section);

// Whether a write's arguments keep the file's lines whole: no line break
// anywhere, no ']' in the section, no '=' in the key, no key starting with
// '[', and neither name ending (after trimming) in a code page 932 lead byte
// with no byte after it.
bool ArgumentsFit(std::string_view section, std::optional<std::string_view> key,
                  std::optional<std::string_view> value);

}  // namespace platform::profile_detail
