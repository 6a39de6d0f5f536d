// UTF-8 sequences: well-formed lengths and maximal subparts.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct Case {
  std::string bytes;
  std::size_t sequence;  // Utf8SequenceLength
  std::size_t subpart;   // Utf8MaximalSubpart
};

TEST(Utf8, SequencesAndMaximalSubpartsAtTheEdgesOfEachRange) {
  const Case cases[] = {
      {"", 0, 0},
      {std::string(1, '\0'), 1, 1},
      {"a\x80", 1, 1},
      {"\x7f", 1, 1},
      {"\x80", 0, 1},  // a continuation byte alone
      {"\xbf", 0, 1},
      {"\xc0\x80", 0, 1},  // overlong two-byte forms
      {"\xc1\xbf", 0, 1},
      {"\xc2\x80", 2, 2},
      {"\xdf\xbf", 2, 2},
      {"\xc3", 0, 1},  // cut short
      {"\xc3"
       "a",
       0, 1},
      {"\xe0\xa0\x80", 3, 3},
      {"\xe0\x9f\x80", 0, 1},  // overlong
      {"\xe6\x95", 0, 2},
      {"\xe6\x95"
       "b",
       0, 2},
      {"\xed\x9f\xbf", 3, 3},
      {"\xed\xa0\x80", 0, 1},  // a surrogate
      {"\xef\xbf\xbf", 3, 3},
      {"\xf0\x90\x80\x80", 4, 4},
      {"\xf0\x8f\xbf\xbf", 0, 1},  // overlong
      {"\xf0\x9f\x98", 0, 3},
      {"\xf0\x9f\x98\x80", 4, 4},
      {"\xf4\x8f\xbf\xbf", 4, 4},  // U+10FFFF
      {"\xf4\x90\x80\x80", 0, 1},  // above it
      {"\xf5\x80\x80\x80", 0, 1},
      {"\xff", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::Utf8SequenceLength(c.bytes), c.sequence) << testing::PrintToString(c.bytes);
    EXPECT_EQ(text::Utf8MaximalSubpart(c.bytes), c.subpart) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, MaximalSubpartsCoverMalformedTextPieceByPiece) {
  // Each piece is one replacement: the surrogate gives three, the cut
  // four-byte sequence one.
  std::string bytes =
      "\xed\xa0\x80z"
      "\xf0\x9f\x98\xe6\x95\xb4";
  std::string pieces;
  while (!bytes.empty()) {
    const std::size_t n = text::Utf8MaximalSubpart(bytes);
    pieces += text::Utf8SequenceLength(bytes) == n ? bytes.substr(0, n) : "?";
    bytes.erase(0, n);
  }
  EXPECT_EQ(pieces, "???z?\xe6\x95\xb4");
}

}  // namespace
