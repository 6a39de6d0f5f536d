// The lenient reading of a number from 8-bit text, as a combo box's text and
// a settings file's value are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace text {

// Reads a number from 8-bit text without ever failing: leading white space
// (0x09-0x0D, 0x20), one optional sign, then ASCII digits up to the first
// other byte, accumulated with 32-bit wrap-around. No digits gives 0.
std::int32_t ReadLenientInt(std::string_view text) noexcept;

}  // namespace text
