// Dialog units, the font they come from, and the text mapping at the view's
// edge.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "platform/codepage.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_text.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using platform::qt::BaseUnits;
using platform::qt::MappedText;

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {34, 7, 4, 60},      // 59.5
      {11, 13, 8, 18},     // 17.875
      {10, 7, 4, 18},      // 17.5
      {31, 7, 4, 54},      // 54.25
      {-10, 7, 4, -18},    // -17.5
      {10, -7, 4, -18},    // -17.5
      {-10, -7, -4, -18},  // -17.5
      {3, 1, 2, 2},        // 1.5
      {1, 1, 3, 0},        // 0.33
      {5, 5, 0, -1},       // no divisor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::qt::MulDiv(c.a, c.b, c.c), c.expected)
        << c.a << " * " << c.b << " / " << c.c;
  }
  // No overflow on the way: the product is taken in 64 bits.
  EXPECT_EQ(platform::qt::MulDiv(1 << 30, 8, 16), 1 << 29);
}

TEST(DialogFontTest, TheTemplateFaceIsReplacedByIpaPGothicAtItsPointSize) {
  const QFont font = platform::qt::DialogFontFor({9, J("ＭＳ Ｐゴシック"), 0, false, 1});
  EXPECT_EQ(font.family(), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(font.pointSize(), 9);
  // Other faces are left to the font system.
  EXPECT_EQ(platform::qt::SubstituteFace(QStringLiteral("DejaVu Sans")),
            QStringLiteral("DejaVu Sans"));
}

TEST(DialogFontTest, BaseUnitsFollowTheWindowsRuleFromTheMeasuredFont) {
  const QFont font = platform::qt::DialogFontFor({9, J("ＭＳ Ｐゴシック"), 0, false, 1});
  const QFontMetrics metrics(font);
  int sum = 0;
  for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
    sum += metrics.horizontalAdvance(c);
  }
  const BaseUnits base = platform::qt::MeasureBaseUnits(font);
  EXPECT_EQ(base.x, (sum / 26 + 1) / 2);
  EXPECT_EQ(base.y, metrics.height());
  if (QFontInfo(font).family() != QStringLiteral("IPAPGothic")) {
    GTEST_SKIP() << "IPAPGothic is not installed (fonts-ipafont-gothic)";
  }
  // IPAPGothic at 9 points on a 96 dpi screen.
  EXPECT_EQ(base, (BaseUnits{7, 13}));
}

TEST(MappedTextTest, MapsByteOffsetsToStringPositionsAndBack) {
  // "a日b" : 'a' at byte 0, 日 at bytes 1-2, 'b' at byte 3.
  const MappedText text(J("a日b"));
  EXPECT_EQ(text.Text(), Q("a日b"));
  struct Case {
    int byte, position;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{4, 3}}) {
    EXPECT_EQ(text.PositionOf(c.byte), c.position) << "byte " << c.byte;
    EXPECT_EQ(text.ByteOf(c.position), c.byte) << "position " << c.position;
  }
  // Out of range is clamped to the text.
  EXPECT_EQ(text.PositionOf(99), 3);
  EXPECT_EQ(text.ByteOf(-5), 0);
  EXPECT_EQ(text.ByteOf(99), 4);
}

TEST(MappedTextTest, AsciiComesThroughAsTheConverterGivesIt) {
  // Every ASCII byte (the backslash and the tilde included), alone and
  // beside double-byte text: as the code page's converter maps them.
  std::string ascii;
  for (int byte = 1; byte < 0x80; ++byte) {
    ascii += static_cast<char>(byte);
  }
  for (const std::string& text : {ascii, ascii + J("日") + "\\~", J("時間") + "12"}) {
    const QString converted = QString::fromStdString(platform::Cp932ToUtf8(text));
    EXPECT_EQ(platform::qt::FromCp932(text), converted);
    const MappedText mapped(text);
    EXPECT_EQ(mapped.Text(), converted);
    EXPECT_EQ(mapped.ByteOf(static_cast<int>(converted.size())), static_cast<int>(text.size()));
  }
}

TEST(MappedTextTest, SplitsTypedTextIntoCodePage932Characters) {
  const std::vector<std::string> characters = platform::qt::Cp932Characters(Q("1ｱ日"));
  ASSERT_EQ(characters.size(), 3U);
  EXPECT_EQ(characters[0], "1");
  EXPECT_EQ(characters[1], J("ｱ"));  // half-width katakana: one byte
  EXPECT_EQ(characters[1].size(), 1U);
  EXPECT_EQ(characters[2], J("日"));
  EXPECT_EQ(characters[2].size(), 2U);
  EXPECT_EQ(platform::qt::FirstLine(Q("12\r\n34")), Q("12"));
}

}  // namespace
}  // namespace view_test
