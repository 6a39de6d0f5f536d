// The lenient reading of a number.
#include "text/lenient_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct LenientCase {
  std::string text;
  std::int32_t value;
};

TEST(ReadLenientInt, TakesLeadingNumberAndNeverFails) {
  const LenientCase cases[] = {
      {"448", 448},
      {"  448", 448},
      {"448kbps", 448},
      {"\t\n\v\f\r 448", 448},
      {"+64", 64},
      {"-64", -64},
      {"", 0},
      {"kbps", 0},
      {"-", 0},
      {"+-5", 0},
      {"- 5", 0},
      {"\x82\x50\x82\x51\x82\x57", 0},  // full-width digits (code page 932) are not digits
      {"\x81\x40"
       "448",
       0},  // nor is a full-width space white space
      {"\xa0"
       "448",
       0},  // nor a no-break space of Latin-1, whatever the C library's locale says
      {std::string("4\0"
                   "48",
                   4),
       4},                  // a NUL ends the number
      {"4294967744", 448},  // wraps modulo 2^32
      {"2147483648", -2147483647 - 1},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999", 1661992959},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::ReadLenientInt(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
