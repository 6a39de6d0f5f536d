#include "calc/conversions.h"

#include <charconv>
#include <cstdint>

namespace calc {

std::int32_t ReadLenientInt(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10U + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) {
    value = 0U - value;
  }
  return static_cast<std::int32_t>(value);
}

std::string FormatInt(std::int32_t value) {
  char buffer[12];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}

std::string FormatTime(std::int32_t seconds) {
  const std::int32_t s = seconds % 60;
  const std::int32_t q = seconds / 60;
  const std::int32_t m = q % 60;
  const std::int32_t h = (q / 60) % 24;
  // 時間, 分 and 秒 in code page 932.
  std::string text = FormatInt(h);
  text += "\x8e\x9e\x8a\xd4";
  text += FormatInt(m);
  text += "\x95\xaa";
  text += FormatInt(s);
  text += "\x95\x62";
  return text;
}

}  // namespace calc
