// Profile files in UTF-16LE with a byte order mark: the engine reads and
// edits them as code page 932 text, and maps its edits back onto the UTF-16
// bytes, so that every character an edit does not concern stays as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "profile_format.h"

namespace platform::profile_detail {

// Whether the file's bytes start with the UTF-16LE byte order mark FF FE.
bool IsUtf16(std::string_view bytes);

// A UTF-16LE file seen as code page 932 text. A character that code page 932
// has no code for reads as a close single character where there is one (e
// for é), else as '?', one for each UTF-16 unit, as the platform's conversion
// gives it; an unpaired surrogate as '?' too.
class Utf16Text {
 public:
  explicit Utf16Text(std::string_view bytes);

  // The text in code page 932.
  [[nodiscard]] const std::string& text() const { return text_; }

  // The engine's edits of text() as edits of the UTF-16 bytes: each range
  // moved to the bytes of the same characters, each new text in UTF-16LE.
  [[nodiscard]] std::vector<Splice> ToBytes(const std::vector<Splice>& splices) const;

 private:
  std::string text_;
  // For each byte offset of text_ (and its end), the byte offset in the file
  // of the character it belongs to.
  std::vector<std::size_t> offsets_;
};

// Code page 932 text in UTF-16LE; a byte sequence with no character is '?'.
std::string Cp932ToUtf16(std::string_view text);

}  // namespace platform::profile_detail
