// Walking code page 932 text character by character.
#include "text/cp932.h"

namespace text {

std::size_t Cp932CharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) {
    return 0;
  }
  return IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Walks from the start because a trail byte can have a lead byte's value, so looking backwards
// cannot tell them apart: in 81 81 81, position 2 gives 0.
std::size_t Cp932PreviousCharStart(std::string_view text, std::size_t pos) {
  std::size_t at = 0;
  std::size_t last = 0;
  while (at < pos && at < text.size()) {
    last = at;
    at += Cp932CharLength(text, at);
  }
  return last;
}

}  // namespace text
