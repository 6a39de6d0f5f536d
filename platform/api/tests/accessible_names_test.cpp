// The names, labels and descriptions a reader gets, read off a template's
// layout: small templates that each show one rule of the rows.
#include "platform/accessible_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

ControlTemplate At(ControlKind kind, std::string text, int x, int y, int cx, int cy,
                   DWORD style = 0, DWORD ex_style = 0) {
  ControlTemplate c;
  c.kind = kind;
  c.text = std::move(text);
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = WS_CHILD | WS_VISIBLE | style;
  c.ex_style = ex_style;
  return c;
}

ControlTemplate Edit(int x, int y) { return At(ControlKind::kEdit, "", x, y, 34, 14); }
ControlTemplate Combo(int x, int y, int cy) { return At(ControlKind::kComboBox, "", x, y, 34, cy); }
ControlTemplate Button(std::string text, int x, int y, int cy) {
  return At(ControlKind::kPushButton, std::move(text), x, y, 10, cy);
}
ControlTemplate Leading(std::string text, int x, int y) {
  return At(ControlKind::kStaticText, std::move(text), x, y, 20, 8, SS_LEFT, WS_EX_RIGHT);
}
ControlTemplate Text(std::string text, int x, int y, int cx = 15, DWORD style = SS_LEFT) {
  return At(ControlKind::kStaticText, std::move(text), x, y, cx, 8, style);
}

DialogTemplate Dialog(std::vector<ControlTemplate> controls) {
  DialogTemplate d;
  d.controls = std::move(controls);
  return d;
}

// Two fields in one group behind a button, the leading text centred between
// them, a unit after each, and a text under the group: the shape of a
// quantity with two units.
TEST(AccessibleTexts, GroupSharesItsLeadingTextAndTheButtonNamesItsFields) {
  const DialogTemplate d = Dialog({
      Button("C", 31, 43, 36),     // 0
      Edit(44, 43),                // 1
      Edit(44, 56),                // 2
      Leading("Time", 9, 57),      // 3: centred on the second line
      Text("s", 80, 47),           // 4
      Text("min", 80, 60),         // 5
      Text("0h0m0s", 46, 72, 43),  // 6: under the fields
      Text("note", 103, 69, 42),   // 7: beside, not under, on no line
  });
  const std::vector<AccessibleText> t = AccessibleTexts(d);
  ASSERT_EQ(t.size(), d.controls.size());
  EXPECT_EQ(t[1].name, "Time s");
  EXPECT_EQ(t[1].labels, (std::vector<int>{3, 4, 6}));
  EXPECT_EQ(t[2].name, "Time min");
  EXPECT_EQ(t[2].labels, (std::vector<int>{3, 5}));
  EXPECT_EQ(t[0].name, "");
  EXPECT_EQ(t[0].description, "Time s, Time min");
  for (std::size_t text : {3U, 4U, 5U, 6U, 7U}) {
    EXPECT_EQ(t[text].name, "") << text;
    EXPECT_TRUE(t[text].labels.empty()) << text;
  }
}

// A combo box's template height holds its list: only its field's line
// counts, so a unit beside the list belongs to the field below.
TEST(AccessibleTexts, ComboBoxRowIsItsFieldOnly) {
  const DialogTemplate d = Dialog({
      Button("C", 31, 10, 27),    // 0
      Edit(44, 11),               // 1
      Combo(44, 25, 67),          // 2: the list reaches down to 92
      Edit(44, 43),               // 3: beside the combo box's list
      Leading("Size", 16, 19),    // 4
      Text("MByte", 80, 29, 20),  // 5
      Text("KByte", 80, 15, 19),  // 6
      Text("sec", 80, 47),        // 7
  });
  const std::vector<AccessibleText> t = AccessibleTexts(d);
  EXPECT_EQ(t[1].name, "Size KByte");
  EXPECT_EQ(t[2].name, "Size MByte");
  EXPECT_EQ(t[2].labels, (std::vector<int>{4, 5}));
  EXPECT_EQ(t[3].name, "sec");
  EXPECT_EQ(t[0].description, "Size KByte, Size MByte");
}

// A left-aligned text follows the field before it and never leads the one
// after it; a right-aligned one leads. Without a button a field is a row of
// its own.
TEST(AccessibleTexts, AlignmentSaysWhichFieldATextBelongsTo) {
  const DialogTemplate d = Dialog({
      Edit(44, 43),                                 // 0
      Text("sec", 80, 47, 8),                       // 1: follows 0, also left of 2
      At(ControlKind::kEdit, "", 122, 42, 17, 14),  // 2
      Text("%", 141, 46),                           // 3
      Text("Rate", 90, 46, 20, SS_RIGHT),           // 4: right-aligned by its style
      Edit(44, 90),                                 // 5: nothing on its line
  });
  const std::vector<AccessibleText> t = AccessibleTexts(d);
  EXPECT_EQ(t[0].name, "sec");
  EXPECT_EQ(t[0].labels, (std::vector<int>{1}));
  EXPECT_EQ(t[2].name, "Rate %");
  EXPECT_EQ(t[2].labels, (std::vector<int>{4, 3}));
  EXPECT_EQ(t[5].name, "");
  EXPECT_TRUE(t[5].labels.empty());
}

// The nearest text wins; a further one on the same line labels nothing.
TEST(AccessibleTexts, NearestTextOnly) {
  const DialogTemplate d = Dialog({
      Edit(44, 107),                 // 0
      Leading("Far", 0, 111),        // 1
      Text("(note)", 100, 111, 30),  // 2: before the nearer one in template order
      Leading("Video", 20, 111),     // 3
      Text("Kbps", 80, 111),         // 4
  });
  const std::vector<AccessibleText> t = AccessibleTexts(d);
  EXPECT_EQ(t[0].name, "Video Kbps");
  EXPECT_EQ(t[0].labels, (std::vector<int>{3, 4}));
}

// Access keys are markers, not text, unless the static shows '&' as it is.
TEST(AccessibleTexts, AccessKeyMarkersLeaveTheName) {
  const DialogTemplate d = Dialog({
      Edit(44, 107),
      Leading("&Video", 9, 111),
      Text("K&&B", 80, 111, 15, SS_LEFT | SS_NOPREFIX),
  });
  EXPECT_EQ(AccessibleTexts(d)[0].name, "Video K&&B");
  struct {
    const char* in;
    const char* out;
  } const cases[] = {{"&A", "A"}, {"a&&b", "a&b"}, {"x&", "x"}, {"", ""}, {"&&&N", "&N"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutAccessKeys(c.in), c.out) << c.in;
  }
}

TEST(AccessibleTexts, EmptyTemplate) { EXPECT_TRUE(AccessibleTexts(DialogTemplate{}).empty()); }

}  // namespace
}  // namespace platform
