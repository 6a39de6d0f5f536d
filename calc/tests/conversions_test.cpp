/*
 * Checks the integer conversions and number texts where their behaviour changes: at negative
 * values, at the 24-hour wrap and at products beyond 32 bits. Expected Japanese texts are kept in
 * UTF-8 and pass through Cp932 before the comparison.
 */
#include "calc/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cp932.h"

namespace {

struct TimeTextCase {
  std::int32_t seconds;
  const char* utf8;
};

TEST(FormatTime, HoursMinutesSecondsWithWrapAndSign) {
  const TimeTextCase cases[] = {
      {0, "0時間0分0秒"},           {6800, "1時間53分20秒"},
      {86399, "23時間59分59秒"},    {90000, "1時間0分0秒"},  // hours wrap at 24
      {-59, "0時間0分-59秒"},       {-3661, "-1時間-1分-1秒"},
      {2147483647, "3時間14分7秒"}, {-2147483647 - 1, "-3時間-14分-8秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calc::FormatTime(c.seconds), Cp932(c.utf8)) << c.seconds;
  }
}

TEST(Conversions, TruncateTowardZeroAndWrap) {
  EXPECT_EQ(calc::MinutesFromSeconds(6800), 113);
  EXPECT_EQ(calc::MinutesFromSeconds(-119), -1);
  EXPECT_EQ(calc::SecondsFromMinutes(113), 6780);
  // 35791395 * 60 is 2147483700; less 2^32 that is -2147483596.
  EXPECT_EQ(calc::SecondsFromMinutes(35791395), -2147483596);
  // -2^31 times an even factor is a multiple of 2^32, so the low 32 bits are 0.
  EXPECT_EQ(calc::SecondsFromMinutes(-2147483647 - 1), 0);
  EXPECT_EQ(calc::MBFromKB(4976092), 4976);
  EXPECT_EQ(calc::MBFromKB(999), 0);
  EXPECT_EQ(calc::MBFromKB(-1500), -1);
  EXPECT_EQ(calc::KBFromMB(4700), 4700000);
  EXPECT_EQ(calc::KBFromMB(2147484), -2147483296);
  EXPECT_EQ(calc::KBFromMB(-2147483647 - 1), 0);
}

TEST(FormatInt, PlainDecimal) {
  EXPECT_EQ(calc::FormatInt(0), "0");
  EXPECT_EQ(calc::FormatInt(-64), "-64");
  EXPECT_EQ(calc::FormatInt(2147483647), "2147483647");
  EXPECT_EQ(calc::FormatInt(-2147483647 - 1), "-2147483648");
}

}  // namespace
