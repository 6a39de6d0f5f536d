// The form's unit conversions and the texts of its numbers. Every value is a
// signed 32-bit integer; arithmetic wraps modulo 2^32 and divisions truncate
// toward zero. A number is read from a combo box's text with
// text::ReadLenientInt (text/lenient_int.h).
#pragma once

#include <cstdint>
#include <string>

namespace calc {

// Whole minutes from seconds: seconds / 60, truncating toward zero.
constexpr std::int32_t MinutesFromSeconds(std::int32_t seconds) { return seconds / 60; }

// Seconds from minutes: minutes * 60, wrapping modulo 2^32.
constexpr std::int32_t SecondsFromMinutes(std::int32_t minutes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(minutes) * 60U);
}

// MByte from KByte (1 MByte = 1000 KByte), truncating toward zero.
constexpr std::int32_t MBFromKB(std::int32_t kilobytes) { return kilobytes / 1000; }

// KByte from MByte, wrapping modulo 2^32.
constexpr std::int32_t KBFromMB(std::int32_t megabytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(megabytes) * 1000U);
}

// "%d" of a value: plain decimal, minus sign when negative.
std::string FormatInt(std::int32_t value);

// The running time as "<h>時間<m>分<s>秒" in code page 932, with the hours
// wrapping at 24 and every part taking the sign of the seconds.
std::string FormatTime(std::int32_t seconds);

}  // namespace calc
