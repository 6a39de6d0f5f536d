// The calculator's resources: every text compared with its UTF-8 spelling, so
// that a wrong byte in a code page 932 literal shows.
#include "ui/resources.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessible_names.h"
#include "platform/codepage.h"
#include "ui/resource.h"
#include "ui/version.h"

namespace {

// Expected texts are spelled in UTF-8 and converted here to code page 932, so each comparison is
// byte for byte in the encoding the resources hold. ASCII is the same in both, which is why the
// main caption can be compared with a plain literal.
std::string J(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

TEST(Resources, MainTemplateInTemplateOrder) {
  const auto* d = ui::CalculatorResources()->FindDialog(ui::IDD_MAIN);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->caption, "Vellumbrix for making DVD");
  EXPECT_EQ(d->font.face, J("ＭＳ Ｐゴシック"));
  EXPECT_EQ(d->font.point_size, 9);
  EXPECT_EQ(d->cx, 183);
  EXPECT_EQ(d->cy, 129);
  // The rows stand in template order and are matched by position, because id -1 occurs many times
  // and could not single out a row. Moving a control in the template means moving its row here,
  // and the fixed indices in MainWindowAsAReaderHasIt with it.
  struct {
    int id;
    const char* utf8;
  } const expected[] = {
      {1, "閉じる"},
      {1007, "C"},
      {1011, ""},
      {1009, ""},
      {1005, "C"},
      {1004, ""},
      {1012, ""},
      {1003, "C"},
      {1010, ""},
      {1001, "C"},
      {1000, ""},
      {1008, "計算"},
      {2, "ｷｬﾝｾﾙ"},
      {-1, "Video"},
      {-1, "Kbps"},
      {-1, "Audio"},
      {-1, "Kbps"},
      {-1, "Time"},
      {-1, "秒"},
      {-1, "Size"},
      {-1, "MByte"},
      {-1, "1K=1000(Size)"},
      {-1, "KByte"},
      {-1, "分台"},
      {1013, "時分秒"},
      {1014, "オーサリング後の容量増を見込む"},
      {1015, ""},
      {1016, "％増"},
      {-1, "1K=1024(Audio,Video)"},
  };
  // This must stop the test on a mismatch: the loop runs to the dialog's count and would read past
  // the end of the table if the dialog had more controls.
  ASSERT_EQ(d->controls.size(), std::size(expected));
  for (std::size_t i = 0; i < d->controls.size(); ++i) {
    EXPECT_EQ(d->controls[i].id, expected[i].id) << i;
    EXPECT_EQ(d->controls[i].text, J(expected[i].utf8)) << i;
  }
  // Hidden OK and Cancel; everything else visible.
  for (const auto& c : d->controls) {
    // Comparing for equality checks both directions: a visible OK or Cancel fails, and so does any
    // other control that lacks WS_VISIBLE.
    const bool hidden = c.id == 1 || c.id == 2;
    EXPECT_EQ((c.style & platform::WS_VISIBLE) == 0, hidden) << c.id;
  }
}

TEST(Resources, AboutBoxStringsAndIcon) {
  const auto res = ui::CalculatorResources();
  const auto* about = res->FindDialog(ui::IDD_ABOUT);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->caption, J("Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(about->style, 0x80C800C0U);
  ASSERT_EQ(about->controls.size(), 5U);
  // The version number is part of this text, so a new version has to be entered here as well.
  EXPECT_EQ(about->controls[4].text, J("DVD作成のための計算機 1.1.0"));
  EXPECT_EQ(about->controls[0].icon, ui::IDI_MAIN);
  ASSERT_NE(res->FindString(ui::IDS_ABOUT_MENU), nullptr);
  EXPECT_EQ(*res->FindString(ui::IDS_ABOUT_MENU), J("Vellumbrix のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
  EXPECT_EQ(ui::kComments, J("DVD作成のための計算機"));

  const auto icon = res->FindIcon(ui::IDI_MAIN);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->IsValid());
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  EXPECT_LE(icon->palette.size(), 256U);
  // The top byte of a pixel is its alpha, and shifting by 24 leaves only that: 0 is fully
  // transparent, 0xFF opaque.
  EXPECT_EQ(icon->PixelAt(0, 0) >> 24, 0U) << "transparent corner";
  EXPECT_EQ(icon->PixelAt(13, 13) >> 24, 0U) << "the disc's hole";
  EXPECT_EQ(icon->PixelAt(24, 22) >> 24, 0xFFU) << "the calculator";
  // The picture in one pass is the picture pixel by pixel.
  const std::vector<std::uint32_t> pixels = icon->Pixels();
  ASSERT_EQ(pixels.size(), 32U * 32U);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Pixels are stored row by row from the top: (24, 22) is at 22 * 32 + 24 = 728.
      ASSERT_EQ(pixels[static_cast<std::size_t>(y * 32 + x)], icon->PixelAt(x, y)) << x << "," << y;
    }
  }
}

// What a reader is told of the main window, read off its layout: each field
// named by its row, the time text a label of the seconds, each clear button
// described by the fields beside it; nothing else named beyond its text.
TEST(Resources, MainWindowAsAReaderHasIt) {
  const auto* d = ui::CalculatorResources()->FindDialog(ui::IDD_MAIN);
  ASSERT_NE(d, nullptr);
  const std::vector<platform::AccessibleText> texts = platform::AccessibleTexts(*d);
  // Each control has its text at the same index, so an index found in d->controls also serves for
  // texts.
  ASSERT_EQ(texts.size(), d->controls.size());
  // Finds the first control with the id, so it is of use only for ids that occur once. A missing
  // id is recorded as a failure and index 0 returned, which keeps the later lookups in range;
  // ASSERT_* cannot be used in a lambda that returns a value.
  auto index_of = [&](int id) {
    for (std::size_t i = 0; i < d->controls.size(); ++i) {
      if (d->controls[i].id == id) {
        return i;
      }
    }
    ADD_FAILURE() << "no control " << id;
    return std::size_t{0};
  };
  // The static texts by their place in the template.
  enum : int { kVideo = 13, kVideoKbps, kAudio, kAudioKbps, kTime, kSec, kSize, kMByte };
  // The run above ends with kMByte = 20. Index 21 is the "1K=1000(Size)" note, which labels no
  // field, so the count resumes at 22.
  constexpr int kKByte = 22;
  constexpr int kMinutes = 23;
  const int time_text = static_cast<int>(index_of(ui::IDC_TIME_TEXT));
  const int percent_label = static_cast<int>(index_of(ui::IDC_PER_LABEL));
  // Labels are indices into the dialog's controls, compared in order. A name joins the row's word
  // and the unit with a space: 19 "Size" and 20 "MByte" give "Size MByte". The seconds field has
  // time_text as a third label, yet its name stays "Time 秒".
  struct {
    int id;
    const char* name;
    std::vector<int> labels;
  } const fields[] = {
      {ui::IDC_SIZE_KB, "Size KByte", {kSize, kKByte}},
      {ui::IDC_SIZE_MB, "Size MByte", {kSize, kMByte}},
      {ui::IDC_SECONDS, "Time 秒", {kTime, kSec, time_text}},
      {ui::IDC_MINUTES, "Time 分台", {kTime, kMinutes}},
      {ui::IDC_AUDIO, "Audio Kbps", {kAudio, kAudioKbps}},
      {ui::IDC_VIDEO, "Video Kbps", {kVideo, kVideoKbps}},
      {ui::IDC_PER, "％増", {percent_label}},
  };
  for (const auto& f : fields) {
    const platform::AccessibleText& t = texts[index_of(f.id)];
    EXPECT_EQ(t.name, J(f.name)) << f.id;
    EXPECT_EQ(t.labels, f.labels) << f.id;
    EXPECT_EQ(t.description, "") << f.id;
  }
  // A clear button's description is the names of the fields it goes with, joined by ", ", so
  // renaming a field in the table above changes the text expected here. The other buttons have an
  // empty description.
  struct {
    int id;
    const char* description;
  } const buttons[] = {
      {ui::IDC_CLEAR_SIZE, "Size KByte, Size MByte"},
      {ui::IDC_CLEAR_TIME, "Time 秒, Time 分台"},
      {ui::IDC_CLEAR_AUDIO, "Audio Kbps"},
      {ui::IDC_CLEAR_VIDEO, "Video Kbps"},
      {ui::IDC_CALC, ""},
      {platform::IDOK, ""},
      {platform::IDCANCEL, ""},
      {ui::IDC_HOSEI, ""},
  };
  for (const auto& b : buttons) {
    const platform::AccessibleText& t = texts[index_of(b.id)];
    EXPECT_EQ(t.description, J(b.description)) << b.id;
    EXPECT_EQ(t.name, "") << b.id;
    EXPECT_TRUE(t.labels.empty()) << b.id;
  }
}

TEST(Resources, ListItemsInStoredOrder) {
  const auto* init = ui::CalculatorResources()->FindDialogInit(ui::IDD_MAIN);
  ASSERT_NE(init, nullptr);
  std::vector<std::string> size;
  std::vector<std::string> audio;
  // Whatever is not for IDC_SIZE_MB goes to the audio list, so an entry for a third control would
  // show up there and fail the comparison.
  for (const auto& e : *init) {
    (e.control_id == ui::IDC_SIZE_MB ? size : audio).push_back(e.text);
  }
  // The vectors compare element by element, so a changed order fails just as a missing item does.
  EXPECT_EQ(size, (std::vector<std::string>{"8400", "4700", "2800", "700", "650"}));
  EXPECT_EQ(audio, (std::vector<std::string>{"3072", "1536", "448", "320", "256", "224", "192",
                                             "160", "128"}));
}

// What reads the window from outside names each control with an identifier
// by kControlNames: every such control of the main template has one name
// there, and the table names nothing else.
TEST(Resources, EveryIdentifiedControlHasOneName) {
  const auto* d = ui::CalculatorResources()->FindDialog(ui::IDD_MAIN);
  ASSERT_NE(d, nullptr);
  std::set<int> ids;
  for (const auto& c : d->controls) {
    // Static controls share this one identifier; without the skip the second of them would be
    // reported as a duplicate.
    if (c.id == platform::IDC_STATIC) {
      continue;
    }
    EXPECT_TRUE(ids.insert(c.id).second) << "two controls have the identifier " << c.id;
    // Counting, instead of stopping at the first match, tells a control without a name (0) from
    // one named twice (2).
    int named = 0;
    for (const auto& [name, id] : ui::kControlNames) {
      named += id == c.id ? 1 : 0;
    }
    EXPECT_EQ(named, 1) << "control " << c.id << " has " << named << " names";
  }
  // The other direction: the loop above starts from the controls and cannot see a name given to
  // two different ids, or an entry whose control has left the template. Both loops together make
  // names and identifiers one to one.
  std::set<std::string_view> names;
  for (const auto& [name, id] : ui::kControlNames) {
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_TRUE(ids.contains(id)) << name << " names no control of the main template";
  }
}

}  // namespace
