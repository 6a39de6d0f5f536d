/*
 * Converts between code page 932 and QString by way of UTF-8, with a shortcut for plain ASCII.
 * MappedText converts character by character and notes for each UTF-16 unit the byte its character
 * starts at. PositionOf searches that table and ByteOf indexes it.
 */
#include "platform/qt/qt_text.h"

#include <QList>
#include <algorithm>

#include "platform/codepage.h"
#include "text/cp932.h"

namespace platform::qt {

namespace {

// Code page 932 keeps ASCII as it is: those bytes need no converter.
bool IsAscii(unsigned char byte) { return byte < 0x80; }

}  // namespace

QString FromCp932(std::string_view cp932) {
  if (std::all_of(cp932.begin(), cp932.end(),
                  [](char byte) { return IsAscii(static_cast<unsigned char>(byte)); })) {
    return QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()));
  }
  return QString::fromStdString(Cp932ToUtf8(cp932));
}

std::string ToCp932(const QString& text) { return Utf8ToCp932(text.toStdString()); }

MappedText::MappedText(std::string_view cp932) {
  std::size_t at = 0;
  while (at < cp932.size()) {
    if (IsAscii(static_cast<unsigned char>(cp932[at]))) {
      byte_at_.push_back(static_cast<int>(at));
      text_ += QChar(static_cast<char16_t>(cp932[at]));
      ++at;
      continue;
    }
    // At least 1, so that the loop moves on even from a length of 0.
    const std::size_t length = std::max<std::size_t>(text::Cp932CharLength(cp932, at), 1);
    const QString piece = FromCp932(cp932.substr(at, length));
    for (qsizetype i = 0; i < piece.size(); ++i) {
      byte_at_.push_back(static_cast<int>(at));
    }
    text_ += piece;
    at += length;
  }
  // The closing entry maps the text's end and keeps the table from being empty: bytes 41 82 A0
  // give 0, 1, 3.
  byte_at_.push_back(static_cast<int>(cp932.size()));
}

// A byte inside a character goes on to the next one: with the table 0, 1, 3, byte 2 gives position
// 2.
int MappedText::PositionOf(int byte) const {
  const auto it = std::lower_bound(byte_at_.begin(), byte_at_.end(), byte);
  if (it == byte_at_.end()) {
    return static_cast<int>(text_.size());
  }
  return static_cast<int>(it - byte_at_.begin());
}

int MappedText::ByteOf(int position) const {
  // Positions out of range are clamped: a negative one gives the first entry, one past the end the
  // byte length.
  const int last = static_cast<int>(byte_at_.size()) - 1;
  return byte_at_[static_cast<std::size_t>(std::clamp(position, 0, last))];
}

std::vector<std::string> Cp932Characters(const QString& text) {
  std::vector<std::string> characters;
  // By code point, so that a surrogate pair is converted whole.
  for (const char32_t code : text.toUcs4()) {
    const QString one = QString::fromUcs4(&code, 1);
    characters.push_back(Utf8ToCp932(one.toStdString()));
  }
  return characters;
}

QString FirstLine(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      return text.left(i);
    }
  }
  return text;
}

}  // namespace platform::qt
