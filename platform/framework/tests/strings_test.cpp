// CString, the code page 932 conversions and resources as data.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/cstring.h"
#include "platform/resources.h"

namespace {

using namespace platform;  // NOLINT

TEST(Codepage, ConvertsJapaneseBothWays) {
  struct Case {
    std::string utf8;
    std::string cp932;
  };
  for (const Case& c :
       {Case{"整数", "\x90\xae\x90\x94"}, Case{"ｷｬﾝｾﾙ", "\xb7\xac\xdd\xbe\xd9"},
        Case{"１K=1000", "\x82\x50K=1000"}, Case{"", ""}, Case{"時間\\", "\x8e\x9e\x8a\xd4\\"}}) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Codepage, ReplacesWhatItCannotConvertAndGoesOn) {
  // UTF-8 for U+FFFD, the replacement character.
  const std::string fffd = "\xEF\xBF\xBD";
  // A lone lead byte at the end, bytes no character starts with, and a lead
  // byte followed by a byte that cannot trail.
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a" + fffd);
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // split, the letter b would become part of the escape.
  EXPECT_EQ(Cp932ToUtf8("\xfd"
                        "b\xff"),
            fffd + "b" + fffd);
  // Only the lead byte is replaced; the 0x0A after it is converted on its own, as a newline.
  EXPECT_EQ(Cp932ToUtf8("\x82\x0a"
                        "c"),
            fffd + "\nc");
  // Malformed UTF-8 and characters code page 932 lacks.
  EXPECT_EQ(Utf8ToCp932("a\xc3"), "a?");
  // A character cut short gives one question mark for its two bytes, and the b that broke it off
  // is kept.
  EXPECT_EQ(Utf8ToCp932("\xe6\x95"
                        "b"),
            "?b");
  EXPECT_EQ(Utf8ToCp932("x\xf0\x9f\x98\x80y"), "x?y");
  EXPECT_EQ(Utf8ToCp932("\xed\xa0\x80z"), "???z");  // a surrogate: no well-formed start
  EXPECT_EQ(Utf8ToCp932("\xf0\x9f\x98"
                        "\xe6\x95\xb4"),
            "?\x90\xae");
}

// Whether `s` is well-formed UTF-8.
bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      n = 1;
      code = lead;
    } else if ((lead & 0xE0U) == 0xC0U) {
      n = 2;
      code = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
      n = 3;
      code = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
      n = 4;
      code = lead & 0x07U;
    } else {
      return false;
    }
    // Has to come before the continuation bytes are read, as s[i + k] would otherwise run past the
    // end for a character cut short.
    if (i + n > s.size()) {
      return false;
    }
    for (std::size_t k = 1; k < n; ++k) {
      const auto byte = static_cast<unsigned char>(s[i + k]);
      if ((byte & 0xC0U) != 0x80U) {
        return false;
      }
      // Each continuation byte adds six bits: E6 95 B4 gives 0x6, then 0x195, then 0x6574.
      code = (code << 6U) | (byte & 0x3FU);
    }
    // The smallest code point that needs n bytes, indexed by n, to refuse overlong forms: C0 80
    // decodes to 0, which is below 0x80. The entries for 0 and 1 exclude nothing.
    constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMin[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += n;
  }
  return true;
}

TEST(Codepage, EveryTwoByteInputGivesWellFormedUtf8) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      // A space ends the input: it cannot be the second byte of a pair.
      const std::string in{static_cast<char>(a), static_cast<char>(b), ' '};
      const std::string utf8 = Cp932ToUtf8(in);
      ASSERT_TRUE(IsUtf8(utf8)) << a << " " << b;
      // If the second byte is a lead byte, the space follows it directly; a converter that took
      // the space as its trail byte would lose it.
      ASSERT_EQ(utf8.back(), ' ') << a << " " << b;
      // And back: code page 932 text again, ending where the input ended.
      const std::string back = Utf8ToCp932(utf8);
      ASSERT_EQ(back.back(), ' ') << a << " " << b;
    }
  }
}

TEST(CStringTest, FormatsLikePrintf) {
  CString s;
  // Written as a difference because 2147483648 does not fit in an int, so a plain -2147483648
  // would not have the type that %d reads.
  s.Format("%d", -2147483647 - 1);
  EXPECT_EQ(s, "-2147483648");
  s.Format("%s=%05d|%x", "k", 42, 255U);
  EXPECT_EQ(s, "k=00042|ff");
  // Longer than a small fixed buffer would hold. The temporary string lives until the call ends,
  // so its c_str() stays valid for Format.
  s.Format("%s", std::string(1000, 'x').c_str());
  EXPECT_EQ(s.GetLength(), 1000);
}

TEST(CStringTest, PiecesCountBytesAndClampTheirArguments) {
  const CString s(
      "\x90\xae"
      "ab");
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s.Left(1), "\x90");  // half a character, as bytes are counted
  EXPECT_EQ(s.Left(10), s);
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Mid(2), "ab");
  // Five bytes are asked for from offset 3 of a four byte string, and the count is cut to the one
  // left.
  EXPECT_EQ(s.Mid(3, 5), "b");
  EXPECT_EQ(s.Right(1), "b");
  EXPECT_EQ(s.Find('b'), 3);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_LT(CString("abc"), CString("abd"));
  EXPECT_EQ(std::string_view(s),
            "\x90\xae"
            "ab");
}

TEST(CStringTest, LoadsStringsFromTheInstalledTable) {
  auto set = std::make_shared<ResourceSet>();
  set->AddString(101, "entry");
  set->AddString(102, "");
  InstallResources(set);
  CString s("before");
  EXPECT_TRUE(s.LoadString(101));
  EXPECT_EQ(s, "entry");
  // An empty entry is reported like a missing one, and in both cases the old contents are dropped.
  EXPECT_FALSE(s.LoadString(102));
  EXPECT_TRUE(s.IsEmpty());
  s = "again";
  EXPECT_FALSE(s.LoadString(103));
  EXPECT_TRUE(s.IsEmpty());
  InstallResources(nullptr);
  EXPECT_FALSE(s.LoadString(101));
}

TEST(ResourcesTest, IconsArePicturesAndSharedHandles) {
  Icon icon;
  icon.id = 7;
  icon.width = 3;
  icon.height = 2;
  icon.chars_per_pixel = 2;
  icon.palette = {{"  ", 0x00000000}, {"r.", 0xFFFF0000}, {"b.", 0xFF0000FF}};
  // Each pixel takes two characters, so a row of width 3 has six. PixelAt(2, 1) below reads
  // characters 4 and 5 of the second row, "r.", and gives 0xFFFF0000.
  icon.rows = {"r.  b.", "  b.r."};
  ASSERT_TRUE(icon.IsValid());
  EXPECT_EQ(icon.PixelAt(0, 0), 0xFFFF0000U);
  EXPECT_EQ(icon.PixelAt(1, 0), 0U);
  EXPECT_EQ(icon.PixelAt(2, 1), 0xFFFF0000U);
  EXPECT_EQ(icon.PixelAt(3, 0), 0U);  // outside
  EXPECT_EQ(icon.Pixels(), (std::vector<std::uint32_t>{0xFFFF0000U, 0U, 0xFF0000FFU, 0U,
                                                       0xFF0000FFU, 0xFFFF0000U}));
  // Of a key given twice the first colour counts, for one pixel as for all.
  Icon twice = icon;
  twice.palette.push_back({"r.", 0xFF00FF00});
  EXPECT_EQ(twice.Pixels(), icon.Pixels());
  EXPECT_EQ(twice.PixelAt(0, 0), 0xFFFF0000U);
  for (const auto& [what, broken_row] :
       {std::pair{"an unknown key", "  b.x."}, std::pair{"a row too short", "  b."},
        std::pair{"a row too long", "  b.r.  "}}) {
    // A fresh copy for each case, so that the icon has just the one flaw named.
    Icon broken = icon;
    broken.rows[1] = broken_row;
    EXPECT_FALSE(broken.IsValid()) << what;
    EXPECT_TRUE(broken.Pixels().empty()) << what;
  }
  Icon short_key = icon;
  short_key.palette.push_back({"x", 0xFF00FF00});
  EXPECT_FALSE(short_key.IsValid()) << "a key of another length";
  Icon missing_row = icon;
  missing_row.rows.pop_back();
  EXPECT_FALSE(missing_row.IsValid()) << "a row missing";

  auto set = std::make_shared<ResourceSet>();
  set->AddIcon(icon);
  InstallResources(set);
  HICON handle = LoadIcon(7);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(LoadIcon(7), handle);
  EXPECT_EQ(LoadIcon(8), nullptr);
  InstallResources(nullptr);
  // Still valid after the resources went.
  EXPECT_EQ(handle->PixelAt(1, 1), 0xFF0000FFU);
}

TEST(ResourcesTest, LooksUpByNumber) {
  ResourceSet set;
  DialogTemplate t;
  t.id = 5;
  t.caption = "five";
  set.AddDialog(t);
  set.AddDialogInit(5, {{1, CB_ADDSTRING, "a"}});
  // The dialog and its initial data are stored apart under the same number, 5. A lookup of a
  // number that was not added gives null.
  EXPECT_EQ(set.FindDialog(5)->caption, "five");
  EXPECT_EQ(set.FindDialog(6), nullptr);
  EXPECT_EQ(set.FindDialogInit(5)->at(0).text, "a");
  EXPECT_EQ(set.FindDialogInit(6), nullptr);
  EXPECT_EQ(set.FindString(1), nullptr);
}

}  // namespace
