// Texts at the edge between the model (code page 932 bytes) and Qt
// (UTF-16), with the mapping between byte offsets and string positions that
// carets and selections need.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace platform::qt {

QString FromCp932(std::string_view cp932);
std::string ToCp932(const QString& text);

// A code page 932 text as a QString, and where each of its positions starts
// in the bytes.
class MappedText {
 public:
  explicit MappedText(std::string_view cp932);

  [[nodiscard]] const QString& Text() const { return text_; }
  // The string position of byte offset `byte` (a byte inside a character
  // counts as the character's end); clamped to the text.
  [[nodiscard]] int PositionOf(int byte) const;
  // The byte offset of string position `position`; clamped to the text.
  [[nodiscard]] int ByteOf(int position) const;

 private:
  QString text_;
  std::vector<int> byte_at_;  // one per position, and one for the end
};

// The characters of `text` one by one, each as code page 932 (1 or 2 bytes;
// "?" for one the code page cannot hold).
std::vector<std::string> Cp932Characters(const QString& text);

// The first line of a pasted text (a single-line field takes no more).
QString FirstLine(const QString& text);

}  // namespace platform::qt
