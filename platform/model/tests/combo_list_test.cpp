// A drop-down combo box's list driven by the user: what opening it
// highlights, what each key does while it is open, how each way of closing
// it leaves the field and the list, and the notifications of each, as the
// platform's combo box gives them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control_template.h"
#include "platform/model_state.h"
#include "platform/resources.h"
#include "platform/view.h"
#include "platform/win32.h"

namespace {

using namespace platform;  // NOLINT: the tests speak the platform's vocabulary

constexpr int kCombo = 12;
constexpr int kEdit = 13;

using Commands = std::vector<std::pair<int, int>>;  // (id, code) of WM_COMMAND
// A window procedure is a plain function and cannot capture the fixture, so it reaches the running
// test's record through this pointer. It is null between tests.
Commands* g_commands = nullptr;

LRESULT Recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Commands stop here, so the dialog's default handling does not act on them and Enter or Escape
  // leaves nothing behind but a record. Everything else behaves as it would without a procedure.
  if (message == WM_COMMAND) {
    g_commands->emplace_back(LOWORD(wparam), HIWORD(wparam));
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

DialogTemplate Template() {
  DialogTemplate t;
  t.id = 500;
  t.caption = "Lists";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 100;
  t.cy = 60;
  // The combo box has no CBS_SORT, so its items stay in the order they are added. The edit gives
  // Tab somewhere to go, and OK is the default button that Enter reaches once the list is closed.
  t.controls = {
      platform::testing::Control(kCombo, ControlKind::kComboBox,
                                 CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
      platform::testing::Control(kEdit, ControlKind::kEdit, WS_TABSTOP),
      platform::testing::Control(IDOK, ControlKind::kPushButton, BS_DEFPUSHBUTTON | WS_TABSTOP,
                                 "OK"),
  };
  return t;
}

// One thing the user does.
struct Step {
  // The kind decides which members count: key and modifiers for kKey, index for kHover and kClick.
  // The other kinds use none of them.
  enum Kind { kKey, kOpen, kOutside, kHover, kClick } kind = kKey;
  UINT key = 0;
  unsigned modifiers = 0;
  int index = 0;
};

Step Key(UINT key, unsigned modifiers = 0) { return {Step::kKey, key, modifiers, 0}; }
const Step kF4 = Key(VK_F4);
const Step kOpenButton{Step::kOpen};
const Step kClickOutside{Step::kOutside};
Step Hover(int index) { return {Step::kHover, 0, 0, index}; }
Step Click(int index) { return {Step::kClick, 0, 0, index}; }

class ComboList : public ::testing::Test {
 protected:
  ComboList() {
    // Set before the dialog is created, because Recorder may be called during creation and writes
    // through this pointer without checking it.
    g_commands = &commands;
    dialog = CreateDialogIndirectParam(Template(), nullptr, &Recorder, 0, DialogRun::kModeless);
    combo = GetDlgItem(dialog, kCombo);
    // The tests name these items by position: "8400" is 0, "4700" is 1, "2800" is 2, "700" is 3
    // and "650" is 4.
    for (const char* item : {"8400", "4700", "2800", "700", "650"}) {
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    ShowWindow(dialog, SW_SHOW);
    SetFocus(combo);
  }
  // Runs before the members are destroyed, so the pointer does not outlive the vector it refers
  // to.
  ~ComboList() override { g_commands = nullptr; }

  // The field as the program sets it, with `cur_sel` the list's selection
  // (set first: setting the selection rewrites the field).
  void Start(const std::string& text, int cur_sel = -1) {
    // The default of -1 clears both the selection and the field. The text set next changes the
    // field alone, which lets a case start with the two disagreeing, such as "448" in the field
    // while item 3 is selected.
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(cur_sel));
    SetWindowText(combo, text.c_str());
    // Whatever the setup raised is dropped, so Codes() holds what the steps caused.
    commands.clear();
  }

  bool Do(const Step& step) {
    switch (step.kind) {
      case Step::kKey:
        return UserPressKey(dialog, step.key, step.modifiers);
      case Step::kOpen:
        return UserShowDropDown(combo, true);
      case Step::kOutside:
        return UserShowDropDown(combo, false);
      case Step::kHover:
        return UserHighlightItem(combo, step.index);
      case Step::kClick:
        return UserChooseItem(combo, step.index);
    }
    // Reached only for a value outside the enumeration, since each kind returns from the switch.
    return false;
  }

  // The notification codes of the combo box since Start; other commands as
  // their negative identifier (-1: IDOK, -2: IDCANCEL).
  [[nodiscard]] std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& [id, code] : commands) {
      // Notification codes are positive, so a negated identifier cannot be mistaken for one, and
      // both kinds can share one list that keeps their order.
      codes.push_back(id == kCombo ? code : -id);
    }
    return codes;
  }

  // Declared first, so it is built before the constructor creates any window and destroyed after
  // the other members.
  ModelState state;
  Commands commands;
  HWND dialog = nullptr;
  HWND combo = nullptr;
};

constexpr int kDrop = CBN_DROPDOWN;
constexpr int kSel = CBN_SELCHANGE;
constexpr int kOk = CBN_SELENDOK;
constexpr int kCancel = CBN_SELENDCANCEL;
constexpr int kUp = CBN_CLOSEUP;
constexpr int kEditChange = CBN_EDITCHANGE;

// One row of the table: the state before, the steps, and the state after. The expected codes cover
// all steps together, in order.
struct Case {
  const char* what;
  std::string text;  // the field before
  int cur_sel;       // the list's selection before
  std::vector<Step> steps;
  std::string field;  // after
  int after_sel;
  bool open;
  std::vector<int> codes;
};

TEST_F(ComboList, EachKeyAndClickAsThePlatformsDropDownComboBoxHasIt) {
  // The order of the codes tells when the field took the item. An arrow key sends CBN_SELCHANGE at
  // once, before any closing. A hovered or clicked item reaches the field on closing, so there it
  // comes last, after CBN_CLOSEUP. Escape adds CBN_EDITCHANGE where an arrow had moved the field:
  // "47" opens as "4700", Down makes it "2800", and Escape puts "47" back. With no move, as for
  // "4700" and Escape alone, it is absent.
  const std::vector<Case> cases = {
      // Opening highlights the first item the field begins with, and shows it.
      {"F4, field matching an item", "4700", -1, {kF4}, "4700", 1, true, {kDrop}},
      {"F4, field a prefix of an item", "47", -1, {kF4}, "4700", 1, true, {kDrop}},
      {"F4, field matching none", "448", 3, {kF4}, "448", -1, true, {kDrop}},
      {"F4, empty field", "", 2, {kF4}, "", -1, true, {kDrop}},
      {"Alt+Down", "2800", -1, {Key(VK_DOWN, kModAlt)}, "2800", 2, true, {kDrop}},
      {"Alt+Up opens too", "2800", -1, {Key(VK_UP, kModAlt)}, "2800", 2, true, {kDrop}},
      {"the list's button", "700", -1, {kOpenButton}, "700", 3, true, {kDrop}},
      // While open, the arrows and page keys move the highlight and the field,
      // with CBN_SELCHANGE on every press; the list stays open.
      {"Down from no item", "448", -1, {kF4, Key(VK_DOWN)}, "8400", 0, true, {kDrop, kSel}},
      {"Down, Down",
       "4700",
       -1,
       {kF4, Key(VK_DOWN), Key(VK_DOWN)},
       "700",
       3,
       true,
       {kDrop, kSel, kSel}},
      {"Up at the top still notifies",
       "8400",
       -1,
       {kF4, Key(VK_UP)},
       "8400",
       0,
       true,
       {kDrop, kSel}},
      {"Page Down: the last", "4700", -1, {kF4, Key(VK_NEXT)}, "650", 4, true, {kDrop, kSel}},
      {"Page Up: the first", "700", -1, {kF4, Key(VK_PRIOR)}, "8400", 0, true, {kDrop, kSel}},
      {"Page Down from no item: the first",
       "0",
       -1,
       {kF4, Key(VK_NEXT)},
       "8400",
       0,
       true,
       {kDrop, kSel}},
      // Closing.
      {"Enter keeps the highlight",
       "448",
       -1,
       {kF4, Key(VK_DOWN), Key(VK_RETURN)},
       "8400",
       0,
       false,
       {kDrop, kSel, kOk, kUp}},
      {"F4 keeps it",
       "448",
       -1,
       {kF4, Key(VK_DOWN), kF4},
       "8400",
       0,
       false,
       {kDrop, kSel, kCancel, kUp}},
      {"Alt+Up keeps it",
       "448",
       -1,
       {kF4, Key(VK_DOWN), Key(VK_UP, kModAlt)},
       "8400",
       0,
       false,
       {kDrop, kSel, kCancel, kUp}},
      {"Escape restores the field and the list",
       "448",
       3,
       {kF4, Key(VK_DOWN), Key(VK_ESCAPE)},
       "448",
       3,
       false,
       {kDrop, kSel, kCancel, kUp, kEditChange}},
      {"Escape restores a prefix",
       "47",
       -1,
       {kF4, Key(VK_DOWN), Key(VK_ESCAPE)},
       "47",
       -1,
       false,
       {kDrop, kSel, kCancel, kUp, kEditChange}},
      {"Escape after no move",
       "4700",
       -1,
       {kF4, Key(VK_ESCAPE)},
       "4700",
       -1,
       false,
       {kDrop, kCancel, kUp}},
      {"a click outside keeps the field, the list goes back",
       "4700",
       -1,
       {kF4, Key(VK_DOWN), kClickOutside},
       "2800",
       1,
       false,
       {kDrop, kSel, kCancel, kUp}},
      {"a click on an item", "448", -1, {kF4, Click(4)}, "650", 4, false, {kDrop, kOk, kUp, kSel}},
      {"Tab closes it keeping the field",
       "448",
       -1,
       {kF4, Key(VK_DOWN), Key(VK_TAB)},
       "8400",
       0,
       false,
       {kDrop, kSel, kCancel, kUp}},
      // The mouse over an item highlights it; the field follows on Enter.
      {"hover: highlight only", "448", -1, {kF4, Hover(2)}, "448", 2, true, {kDrop}},
      {"hover, then Down moves on from it",
       "448",
       -1,
       {kF4, Hover(2), Key(VK_DOWN)},
       "700",
       3,
       true,
       {kDrop, kSel}},
      {"hover, then Enter takes it",
       "448",
       -1,
       {kF4, Hover(2), Key(VK_RETURN)},
       "2800",
       2,
       false,
       {kDrop, kOk, kUp, kSel}},
      {"hover, then Escape",
       "448",
       -1,
       {kF4, Hover(2), Key(VK_ESCAPE)},
       "448",
       -1,
       false,
       {kDrop, kCancel, kUp}},
      // With the list closed, the arrows and page keys choose at once.
      {"closed Down", "448", -1, {Key(VK_DOWN)}, "8400", 0, false, {kOk, kSel}},
      {"closed Page Down", "4700", 1, {Key(VK_NEXT)}, "650", 4, false, {kOk, kSel}},
      {"closed Up at the top: nothing", "8400", 0, {Key(VK_UP)}, "8400", 0, false, {}},
      // Enter and Escape go to the dialog once the list is closed.
      {"Enter, Enter: OK the second time",
       "4700",
       -1,
       {kF4, Key(VK_RETURN), Key(VK_RETURN)},
       "4700",
       1,
       false,
       {kDrop, kOk, kUp, -IDOK}},
      {"Escape, Escape: Cancel the second time",
       "4700",
       -1,
       {kF4, Key(VK_ESCAPE), Key(VK_ESCAPE)},
       "4700",
       -1,
       false,
       {kDrop, kCancel, kUp, -IDCANCEL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one dialog, and many leave the list open. It is closed before Start, which
    // then discards the notifications of that closing.
    if (combo->IsDroppedDown()) {
      SendMessage(combo, CB_SHOWDROPDOWN, FALSE);
    }
    // The Tab row moves the focus away from the combo box, and the keys of the next row have to
    // reach it again.
    SetFocus(combo);
    Start(c.text, c.cur_sel);
    for (const Step& step : c.steps) {
      // Each step must be accepted, even one with no effect: Up at the top of a closed list counts
      // as handled although it raises no code.
      EXPECT_TRUE(Do(step));
    }
    EXPECT_EQ(combo->Text(), c.field);
    EXPECT_EQ(combo->CurSel(), c.after_sel);
    EXPECT_EQ(combo->IsDroppedDown(), c.open);
    // The whole sequence is compared, so an extra, missing or reordered notification fails the
    // row, and an empty list demands silence.
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(ComboList, TheFieldShowsTheHighlightWhollySelectedAndEscapeGivesTheCaretBack) {
  Start("4700");
  // A caret away from both ends makes the restored selection distinguishable from a caret at the
  // front and from the whole text.
  ASSERT_TRUE(UserFocus(combo, 2));  // the caret inside the text
  ASSERT_TRUE(UserPressKey(dialog, VK_F4));
  EXPECT_EQ(combo->Selection(), (TextSelection{0, 4}));
  ASSERT_TRUE(UserPressKey(dialog, VK_DOWN));
  EXPECT_EQ(combo->Selection(), (TextSelection{0, 4}));  // "2800"
  ASSERT_TRUE(UserPressKey(dialog, VK_ESCAPE));
  EXPECT_EQ(combo->Text(), "4700");
  // Escape brings back the selection from before the opening along with the text: the caret at 2,
  // not the {0, 4} shown while the list was open.
  EXPECT_EQ(combo->Selection(), (TextSelection{2, 2}));
}

TEST_F(ComboList, TheProgramsShowDropDownNotifiesAsTheUsersOpeningAndClosingDo) {
  Start("2800");
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE);
  EXPECT_TRUE(combo->IsDroppedDown());
  // Start left the list without a selection, so the 2 comes from opening alone, which matched the
  // field's "2800" to its item.
  EXPECT_EQ(combo->CurSel(), 2);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 2);  // the highlighted item
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE);
  EXPECT_FALSE(combo->IsDroppedDown());
  // Closing by message reports a cancel, as F4 does, and not CBN_SELENDOK. No CBN_SELCHANGE
  // appears, since no key or click chose an item.
  EXPECT_EQ(Codes(), (std::vector<int>{kDrop, kCancel, kUp}));
}

TEST_F(ComboList, HighlightingIsRefusedWithTheListClosedOrOutsideIt) {
  Start("4700");
  // The index is valid here, so the closed list is the sole reason for the refusal.
  EXPECT_FALSE(UserHighlightItem(combo, 1));
  ASSERT_TRUE(UserPressKey(dialog, VK_F4));
  // With five items the last index is 4, so 5 is the first one past the end; -1 tests the other
  // side.
  EXPECT_FALSE(UserHighlightItem(combo, 5));
  EXPECT_FALSE(UserHighlightItem(combo, -1));
  // The refused calls leave the highlight where opening put it, on the item matching "4700".
  EXPECT_EQ(combo->CurSel(), 1);
}

}  // namespace
