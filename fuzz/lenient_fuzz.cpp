// ReadLenientInt against a reference written from its contract: leading white
// space, one sign, ASCII digits up to the first other byte, 32-bit wrap-around.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/lenient_int.h"

namespace {

std::int32_t Reference(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() &&
         std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos) {
    ++i;
  }
  int sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    sign = text[i] == '-' ? -1 : 1;
    ++i;
  }
  // Wrap-around is arithmetic modulo 2^32: keep the value in [0, 2^32) in a
  // 64-bit integer and map it to the signed range at the end.
  constexpr std::int64_t kModulus = std::int64_t{1} << 32;
  std::int64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = (value * 10 + (text[i] - '0')) % kModulus;
    ++i;
  }
  value = ((sign * value) % kModulus + kModulus) % kModulus;
  return static_cast<std::int32_t>(value >= kModulus / 2 ? value - kModulus : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int32_t got = text::ReadLenientInt(text);
  const std::int32_t want = Reference(text);
  fuzz::Check(got == want, "ReadLenientInt differs from the reference",
              "text \"" + fuzz::Escaped(text) + "\": got " + std::to_string(got) + ", want " +
                  std::to_string(want));
  return 0;
}
