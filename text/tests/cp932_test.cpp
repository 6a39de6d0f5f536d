// Code page 932 characters: lead bytes, character lengths and the walk back.
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(Cp932LeadByte, RangesEndWhereTheCodePageSaysSo) {
  struct Case {
    unsigned char byte;
    bool lead;
  };
  const Case cases[] = {
      {0x00, false}, {0x7F, false}, {0x80, false}, {0x81, true},  {0x9F, true},
      {0xA0, false}, {0xA1, false},  // half-width katakana are single bytes
      {0xDF, false}, {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::IsCp932LeadByte(c.byte), c.lead) << static_cast<int>(c.byte);
  }
}

TEST(Cp932CharLength, KeepsDoubleByteCharactersWhole) {
  const std::string text = "a\x91\x53\x82";
  EXPECT_EQ(text::Cp932CharLength(text, 0), 1U);
  EXPECT_EQ(text::Cp932CharLength(text, 1), 2U);
  EXPECT_EQ(text::Cp932CharLength(text, 3), 1U);  // a lead byte at the very end
  EXPECT_EQ(text::Cp932CharLength(text, 4), 0U);
}

// A lead byte takes the byte after it along even when that byte cannot be a
// trail byte: the character is malformed, but it is one character. Only a
// lead byte at the very end stands alone.
TEST(Cp932CharLength, LeadByteTakesABadTrailByteAlong) {
  std::vector<unsigned char> bad_trails;
  for (int b = 0x00; b <= 0x3F; ++b) {
    bad_trails.push_back(static_cast<unsigned char>(b));
  }
  for (const int b : {0x7F, 0xFD, 0xFE, 0xFF}) {
    bad_trails.push_back(static_cast<unsigned char>(b));
  }
  for (const int lead : {0x81, 0x9F, 0xE0, 0xFC}) {
    for (const unsigned char trail : bad_trails) {
      ASSERT_FALSE(text::IsCp932TrailByte(trail)) << static_cast<int>(trail);
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail), 'x'};
      EXPECT_EQ(text::Cp932CharLength(pair, 0), 2U) << lead << " " << static_cast<int>(trail);
      EXPECT_EQ(text::Cp932CharLength(pair, 2), 1U);
    }
    const std::string alone{'x', static_cast<char>(lead)};
    EXPECT_EQ(text::Cp932CharLength(alone, 1), 1U) << lead;
  }
}

// The character starts of a text, walking forward.
std::vector<std::size_t> Starts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at += text::Cp932CharLength(text, at)) {
    starts.push_back(at);
  }
  return starts;
}

TEST(Cp932CharLength, WalksMalformedTextWithoutSplittingOrSkipping) {
  struct Case {
    std::string text;
    std::vector<std::size_t> starts;
  };
  const std::vector<Case> cases = {
      {"a\x82\xa0"
       "b",
       {0, 1, 3}},
      {"\x81\r\n", {0, 2}},                // a line end after a lead byte is its trail
      {"\x81\x81\x81", {0, 2}},            // lead bytes pair off, the last stands alone
      {"\xfd\xfe\xff\xa1", {0, 1, 2, 3}},  // never lead bytes
      {"\x81"
       "=1",
       {0, 2}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Starts(c.text), c.starts) << c.text;
  }
}

TEST(Cp932PreviousCharStart, StepsBackOneWholeCharacter) {
  const std::string text =
      "a\x91\x53"
      "b\x81";
  struct Case {
    std::size_t pos;
    std::size_t previous;
  };
  const Case cases[] = {
      {0, 0}, {1, 0}, {2, 1},  // inside a double-byte character: its start
      {3, 1}, {4, 3}, {5, 4},  // after a lone lead byte at the end
      {9, 4},                  // past the end: the last character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::Cp932PreviousCharStart(text, c.pos), c.previous) << c.pos;
  }
}

TEST(Cp932PreviousCharStart, UndoesEveryStepForward) {
  for (const std::string text :
       {"\x81\x81\x81", "\x81\x0a\x81\x40z", "a\x82\xa0\xfc", "\xe0\xff\xe0", "abc"}) {
    for (const std::size_t start : Starts(text)) {
      const std::size_t next = start + text::Cp932CharLength(text, start);
      EXPECT_EQ(text::Cp932PreviousCharStart(text, next), start) << text << " " << start;
    }
  }
}

}  // namespace
