// ASCII case folding.
#include "text/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldAscii, FoldsCapitalsOnly) {
  struct Case {
    char in;
    char out;
  };
  const Case cases[] = {
      {'A', 'a'},
      {'Z', 'z'},
      {'a', 'a'},
      {'z', 'z'},
      // The bytes next to the letters stay: '@' '[' '`' '{'.
      {'@', '@'},
      {'[', '['},
      {'`', '`'},
      {'{', '{'},
      {'0', '0'},
      {'\0', '\0'},
      // Bytes above ASCII are never letters, whatever a code page makes of them.
      {'\xc1', '\xc1'},
      {'\xe1', '\xe1'},
      {'\x82', '\x82'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::FoldAscii(c.in), c.out) << static_cast<int>(static_cast<unsigned char>(c.in));
  }
}

}  // namespace
