/*
 * Builds the decimal text of a number and, from it, the running-time text, whose parts come from
 * truncating divisions.
 */
#include "calc/conversions.h"

#include <charconv>
#include <cstdint>

namespace calc {

std::string FormatInt(std::int32_t value) {
  // Holds the longest result, the eleven characters of -2147483648; to_chars adds no terminator.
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
