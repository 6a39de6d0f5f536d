// ASCII case folding for names and list items that compare without regard to
// the case of their ASCII letters.
#pragma once

namespace text {

// The lower-case letter of an ASCII capital; every other byte as it is. A
// caller walking code page 932 text folds single-byte characters only, since
// the trail byte of a double-byte character may look like a letter.
constexpr char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace text
