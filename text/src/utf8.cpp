// UTF-8 sequences by the ranges of their bytes.
#include "text/utf8.h"

namespace text {

namespace {

struct Prefix {
  std::size_t length = 0;    // bytes that fit a well-formed sequence
  std::size_t expected = 0;  // the length the first byte announces, 0 if none
};

// How far the start of `text` follows the byte ranges of a well-formed
// sequence: the second byte's range depends on the first (no overlong form,
// no surrogate, nothing above U+10FFFF), every later one is 0x80-0xBF.
Prefix WellFormedPrefix(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    return {1, 1};
  }
  std::size_t expected = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {};
  }
  std::size_t at = 1;
  for (; at < expected && at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < low || byte > high) {
      break;
    }
    low = 0x80;
    high = 0xBF;
  }
  return {at, expected};
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
  const Prefix prefix = WellFormedPrefix(text);
  return prefix.expected != 0 && prefix.length == prefix.expected ? prefix.length : 0;
}

std::size_t Utf8MaximalSubpart(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const std::size_t length = WellFormedPrefix(text).length;
  return length == 0 ? 1 : length;
}

}  // namespace text
