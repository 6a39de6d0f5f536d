// The edit control's editing rules as the platform's edit control has them
// (the cases are those the Win32 probe in win32_probe/edit shows): word
// moves, the double click, the one-level undo, the clipboard messages and
// their keys with the notifications they raise, ES_NUMBER, the width limit of
// a combo box's field, and the context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control_template.h"
#include "platform/codepage.h"
#include "platform/model_state.h"
#include "platform/resources.h"
#include "platform/view.h"
#include "platform/win32.h"

namespace {

using namespace platform;  // NOLINT: the tests speak the platform's vocabulary
using platform::testing::Control;

constexpr int kEdit = 21;
constexpr int kNumber = 22;
constexpr int kCombo = 23;
constexpr int kScrollingCombo = 24;
constexpr int kReadOnly = 25;

// The probe's text, with words "abc ", "def  ", "ghi.jkl-", "mno ", "12,34 ",
// "(x)y".
constexpr std::string_view kWords = "abc def  ghi.jkl-mno 12,34 (x)y";

std::vector<std::pair<int, int>>* g_commands = nullptr;

LRESULT Recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) {
    g_commands->emplace_back(LOWORD(wparam), HIWORD(wparam));
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

DialogTemplate Template() {
  DialogTemplate t;
  t.id = 600;
  t.caption = "Edits";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 200;
  t.cy = 100;
  ControlTemplate edit = Control(kEdit, ControlKind::kEdit, ES_AUTOHSCROLL | WS_TABSTOP);
  edit.cx = 180;
  t.controls = {
      edit,
      Control(kNumber, ControlKind::kEdit, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP),
      Control(kCombo, ControlKind::kComboBox, CBS_DROPDOWN | WS_TABSTOP),
      Control(kScrollingCombo, ControlKind::kComboBox, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP),
      Control(kReadOnly, ControlKind::kEdit, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP),
  };
  return t;
}

// Which context menus were asked for.
class MenuRequests : public ViewObserver {
 public:
  std::vector<HWND> asked;
  void OnContextMenu(HWND control) override { asked.push_back(control); }
};

class EditRules : public ::testing::Test {
 protected:
  EditRules() {
    g_commands = &commands;
    AddViewObserver(&requests);
    dialog = CreateDialogIndirectParam(Template(), nullptr, &Recorder, 0, DialogRun::kModeless);
    ShowWindow(dialog, SW_SHOW);
    edit = GetDlgItem(dialog, kEdit);
  }
  ~EditRules() override { g_commands = nullptr; }

  // Puts `text` into `control` by program, with the focus there and the
  // selection [start, end); nothing recorded so far counts.
  void Start(HWND control, std::string_view text, int start = 0, int end = 0) {
    SetWindowText(control, text);
    UserSetSelection(control, start, end);
    commands.clear();
  }
  static std::string Text(HWND control) { return control->Text(); }
  // The selection as EM_GETSEL gives it, low end first.
  static std::pair<int, int> Sel(HWND control) {
    const TextSelection s = control->Selection();
    return {std::min(s.start, s.end), std::max(s.start, s.end)};
  }
  [[nodiscard]] int Changes() const { return static_cast<int>(commands.size()); }
  bool Key(UINT key, unsigned modifiers = 0) { return UserPressKey(dialog, key, modifiers); }
  MemoryDesktop& Desk() { return StateDesktop(); }

  ModelState state;
  std::vector<std::pair<int, int>> commands;
  MenuRequests requests;
  HWND dialog = nullptr;
  HWND edit = nullptr;
};

TEST_F(EditRules, CtrlLeftAndRightStopAtTheStartsOfWordsAndShiftExtends) {
  Start(edit, kWords);
  std::vector<int> right;
  for (int n = 0; n < 7; ++n) {
    ASSERT_TRUE(Key(VK_RIGHT, kModControl));
    right.push_back(edit->Selection().end);
  }
  EXPECT_EQ(right, (std::vector<int>{4, 9, 17, 21, 27, 31, 31}));
  std::vector<int> left;
  for (int n = 0; n < 7; ++n) {
    ASSERT_TRUE(Key(VK_LEFT, kModControl));
    left.push_back(edit->Selection().end);
  }
  EXPECT_EQ(left, (std::vector<int>{27, 21, 17, 9, 4, 0, 0}));

  UserSetSelection(edit, 5, 5);
  Key(VK_RIGHT, kModControl | kModShift);
  EXPECT_EQ(Sel(edit), (std::pair{5, 9}));
  Key(VK_LEFT, kModControl | kModShift);
  Key(VK_LEFT, kModControl | kModShift);
  EXPECT_EQ(Sel(edit), (std::pair{0, 5}));  // the anchor stays at 5
  EXPECT_EQ(Changes(), 0);
}

TEST_F(EditRules, ADoubleClickSelectsTheWordUnderItWithTheBlanksAfterIt) {
  Start(edit, kWords);
  const std::vector<std::pair<int, std::pair<int, int>>> cases = {
      {0, {0, 4}},   {2, {0, 4}},   {3, {0, 4}},    {4, {4, 9}},    {8, {4, 9}},    {9, {9, 17}},
      {12, {9, 17}}, {16, {9, 17}}, {17, {17, 21}}, {23, {21, 27}}, {30, {27, 31}}, {99, {27, 31}},
  };
  for (const auto& [at, word] : cases) {
    SetFocus(GetDlgItem(dialog, kNumber));
    ASSERT_TRUE(UserDoubleClick(edit, at));
    EXPECT_EQ(Sel(edit), word) << "at " << at;
    EXPECT_EQ(dialog->Focus(), edit);
  }
  EXPECT_EQ(Changes(), 0);
}

TEST_F(EditRules, UndoIsOneLevelAndUndoingAgainRedoes) {
  Start(edit, "abc", 3, 3);
  EXPECT_FALSE(edit->CanUndo());  // WM_SETTEXT leaves nothing to undo
  UserTypeChar(edit, "x");
  UserTypeChar(edit, "y");
  ASSERT_TRUE(edit->CanUndo());
  commands.clear();
  ASSERT_TRUE(Key('Z', kModControl));
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_EQ(Sel(edit), (std::pair{3, 3}));
  EXPECT_EQ(Changes(), 1);  // one EN_CHANGE
  EXPECT_TRUE(edit->CanUndo());
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "abcxy");
  EXPECT_EQ(Sel(edit), (std::pair{3, 5}));  // what came back is selected
  Key('Z', kModControl);
  UserTypeChar(edit, "z");  // typing on where the undo left off
  EXPECT_EQ(Text(edit), "abcz");
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "abcxy");
  EXPECT_EQ(Sel(edit), (std::pair{3, 5}));

  // Typing elsewhere starts a new record.
  Start(edit, "abcdef", 1, 3);
  UserTypeChar(edit, "X");
  UserSetSelection(edit, 5, 5);
  UserTypeChar(edit, "Y");
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "aXdef");
  EXPECT_EQ(Sel(edit), (std::pair{5, 5}));

  // Deletes in a row are one record, and so are backspaces.
  Start(edit, "abcdef", 2, 2);
  Key(VK_DELETE);
  Key(VK_DELETE);
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "abcdef");
  EXPECT_EQ(Sel(edit), (std::pair{2, 4}));
  Start(edit, "abcdef", 3, 3);
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ(Text(edit), "adef");
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "abcdef");
  EXPECT_EQ(Sel(edit), (std::pair{1, 3}));

  // A backspace over what was typed: undo brings the typed character back.
  Start(edit, "abcdef", 1, 1);
  UserTypeChar(edit, "X");
  Key(VK_BACK);
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "aXbcdef");
  EXPECT_EQ(Sel(edit), (std::pair{1, 2}));

  // Replacing the whole text is a change to undo.
  ASSERT_TRUE(UserReplaceText(edit, "whole"));
  Key('Z', kModControl);
  EXPECT_EQ(Text(edit), "aXbcdef");

  // The program's text leaves nothing to undo.
  SetWindowText(edit, "new");
  EXPECT_EQ(SendMessage(edit, EM_CANUNDO), FALSE);
  commands.clear();
  EXPECT_FALSE(Key('Z', kModControl));
  EXPECT_EQ(Changes(), 0);
}

TEST_F(EditRules, TheClipboardMessagesChangeTextAndNotifyOnlyWhenTheyChangeSomething) {
  struct Case {
    const char* what;
    UINT message;
    std::optional<std::string> clipboard;  // before
    std::string text;
    std::pair<int, int> selection;
    std::string text_after;
    std::pair<int, int> selection_after;
    std::optional<std::string> clipboard_after;
    int changes;
  };
  const std::vector<Case> cases = {
      {"copy", WM_COPY, "old", "hello world", {0, 5}, "hello world", {0, 5}, "hello", 0},
      {"copy of nothing", WM_COPY, "old", "hello", {2, 2}, "hello", {2, 2}, "old", 0},
      {"cut", WM_CUT, {}, "hello world", {6, 11}, "hello ", {6, 6}, "world", 1},
      {"cut of nothing", WM_CUT, "old", "hello", {3, 3}, "hello", {3, 3}, "old", 0},
      {"clear", WM_CLEAR, {}, "hello", {0, 2}, "llo", {0, 0}, {}, 1},
      {"clear of nothing", WM_CLEAR, {}, "hello", {1, 1}, "hello", {1, 1}, {}, 0},
      {"paste", WM_PASTE, "PASTE", "llo world", {1, 3}, "lPASTE world", {6, 6}, "PASTE", 1},
      {"paste of an empty text", WM_PASTE, "", "llo world", {1, 3}, "l world", {1, 1}, "", 1},
      {"paste of nothing", WM_PASTE, {}, "llo world", {1, 3}, "llo world", {1, 3}, {}, 0},
      {"paste of nothing over nothing", WM_PASTE, "", "ab", {1, 1}, "ab", {1, 1}, "", 0},
      {"paste of two lines",
       WM_PASTE,
       "two\r\nlines",
       "ab",
       {0, 0},
       "twoab",
       {3, 3},
       "two\r\nlines",
       1},
  };
  for (const Case& c : cases) {
    Start(edit, c.text, c.selection.first, c.selection.second);
    Desk().clipboard = c.clipboard;
    SendMessage(edit, c.message);
    EXPECT_EQ(Text(edit), c.text_after) << c.what;
    EXPECT_EQ(Sel(edit), c.selection_after) << c.what;
    EXPECT_EQ(Desk().clipboard, c.clipboard_after) << c.what;
    EXPECT_EQ(Changes(), c.changes) << c.what;
    if (c.changes > 0) {
      EXPECT_EQ(commands.back(), (std::pair{kEdit, static_cast<int>(EN_CHANGE)})) << c.what;
      // Each change can be undone, and the text that came back is selected.
      ASSERT_EQ(SendMessage(edit, WM_UNDO), TRUE) << c.what;
      EXPECT_EQ(Text(edit), c.text) << c.what;
    }
  }
}

TEST_F(EditRules, TheClipboardKeysDoWhatTheMessagesDo) {
  Start(edit, "hello", 0, 2);
  Desk().clipboard = "Q";
  ASSERT_TRUE(Key('C', kModControl));
  EXPECT_EQ(Desk().clipboard, "he");
  UserSetSelection(edit, 0, 1);
  ASSERT_TRUE(Key('X', kModControl));
  EXPECT_EQ(Text(edit), "ello");
  EXPECT_EQ(Desk().clipboard, "h");
  ASSERT_TRUE(Key('V', kModControl));
  EXPECT_EQ(Text(edit), "hello");
  EXPECT_EQ(Sel(edit), (std::pair{1, 1}));
  UserSetSelection(edit, 0, 1);
  ASSERT_TRUE(Key(VK_DELETE, kModShift));
  EXPECT_EQ(Text(edit), "ello");
  UserSetSelection(edit, 0, 1);
  ASSERT_TRUE(Key(VK_INSERT, kModControl));
  EXPECT_EQ(Desk().clipboard, "e");
  UserSetSelection(edit, 4, 4);
  ASSERT_TRUE(Key(VK_INSERT, kModShift));
  EXPECT_EQ(Text(edit), "elloe");
  EXPECT_EQ(Changes(), 4);  // cut, paste, cut, paste: copies change nothing
  ASSERT_TRUE(Key('A', kModControl));
  EXPECT_EQ(Sel(edit), (std::pair{0, 5}));
  // Nothing selected: a cut takes nothing and changes nothing.
  UserSetSelection(edit, 2, 2);
  commands.clear();
  EXPECT_FALSE(Key('X', kModControl));
  EXPECT_EQ(Desk().clipboard, "e");
  EXPECT_EQ(Changes(), 0);

  // In a combo box's field the changes raise CBN_EDITCHANGE.
  HWND combo = GetDlgItem(dialog, kCombo);
  Start(combo, "12", 0, 2);
  Desk().clipboard = "3";
  ASSERT_TRUE(Key('V', kModControl));
  ASSERT_TRUE(Key('Z', kModControl));
  EXPECT_EQ(Text(combo), "12");
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>(2, {kCombo, CBN_EDITCHANGE})));
}

TEST_F(EditRules, ANumberEditBeepsAtATypedNonDigitButTakesAPaste) {
  HWND number = GetDlgItem(dialog, kNumber);
  Start(number, "");
  EXPECT_TRUE(UserTypeChar(number, "1"));
  EXPECT_FALSE(UserTypeChar(number, "a"));
  EXPECT_FALSE(UserTypeChar(number, "-"));
  EXPECT_EQ(Desk().beeps, (std::vector<UINT>{MB_OK, MB_OK}));
  Desk().clipboard = "x2-";
  ASSERT_TRUE(Key('V', kModControl));
  EXPECT_EQ(Text(number), "1x2-");
  EXPECT_EQ(Changes(), 2);
}

TEST_F(EditRules, AComboFieldThatDoesNotScrollTakesWhatFitsItsWidth) {
  // The memory desktop's rule: 40 dialog units are 70 pixels, less 23 of
  // frame and button, so six 7-pixel digits fit.
  HWND combo = GetDlgItem(dialog, kCombo);
  HWND scrolling = GetDlgItem(dialog, kScrollingCombo);
  Start(combo, "");
  for (int n = 0; n < 20; ++n) {
    UserTypeChar(combo, "8");
  }
  EXPECT_EQ(Text(combo), "888888");
  EXPECT_EQ(Changes(), 6);  // the refused keys raise nothing
  EXPECT_EQ(Desk().beeps.size(), 14U);
  // A paste takes the part that fits.
  Desk().clipboard = "1234567890";
  UserSetSelection(combo, 0, -1);
  ASSERT_TRUE(Key('V', kModControl));
  EXPECT_EQ(Text(combo), "123456");
  EXPECT_EQ(Desk().beeps.size(), 15U);

  Start(scrolling, "");
  for (int n = 0; n < 20; ++n) {
    UserTypeChar(scrolling, "8");
  }
  EXPECT_EQ(Text(scrolling), std::string(20, '8'));
  // The program's text is not limited.
  SetWindowText(combo, "123456789012345678901234567890");
  EXPECT_EQ(Text(combo).size(), 30U);
}

TEST_F(EditRules, TheContextMenuIsEnabledAsThePlatformEnablesIt) {
  // (undo, cut, copy, paste, delete, select all) enabled, from the probe.
  using Enabling = std::vector<bool>;
  const auto enabling = [](HWND control) {
    Enabling result;
    for (const MenuItem& item : EditMenu(control)) {
      if ((item.flags & MF_SEPARATOR) == 0) {
        result.push_back((item.flags & MF_GRAYED) == 0);
      }
    }
    return result;
  };
  Desk().clipboard = "Q";
  Start(edit, "");
  EXPECT_EQ(enabling(edit), (Enabling{false, false, false, true, false, false}));
  Start(edit, "abc", 1, 1);
  EXPECT_EQ(enabling(edit), (Enabling{false, false, false, true, false, true}));
  UserSetSelection(edit, 1, 2);
  EXPECT_EQ(enabling(edit), (Enabling{false, true, true, true, true, true}));
  UserSetSelection(edit, 0, 3);
  EXPECT_EQ(enabling(edit), (Enabling{false, true, true, true, true, false}));
  UserSetSelection(edit, 3, 3);
  UserTypeChar(edit, "d");
  EXPECT_EQ(enabling(edit), (Enabling{true, false, false, true, false, true}));
  Desk().clipboard.reset();
  EXPECT_EQ(enabling(edit), (Enabling{true, false, false, false, false, true}));
  HWND read_only = GetDlgItem(dialog, kReadOnly);
  Desk().clipboard = "Q";
  Start(read_only, "abc", 1, 2);
  EXPECT_EQ(enabling(read_only), (Enabling{false, false, true, false, false, true}));

  // The entries in order, with their texts and commands.
  const std::vector<MenuItem> menu = EditMenu(edit);
  std::vector<UINT> ids;
  std::vector<std::string> texts;
  for (const MenuItem& item : menu) {
    ids.push_back(item.id);
    texts.push_back(Cp932ToUtf8(item.text));
  }
  EXPECT_EQ(ids,
            (std::vector<UINT>{EM_UNDO, 0, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, 0, EM_SETSEL}));
  EXPECT_EQ(texts, (std::vector<std::string>{"元に戻す(&U)", "", "切り取り(&T)", "コピー(&C)",
                                             "貼り付け(&P)", "削除(&D)", "", "すべて選択(&A)"}));
}

TEST_F(EditRules, TheContextMenuOpensFromTheMouseAndTheKeysAndItsChoicesEdit) {
  HWND combo = GetDlgItem(dialog, kCombo);
  Start(edit, "hello", 0, 2);
  // A right-click moves the focus there and keeps the selection.
  ASSERT_TRUE(UserContextMenu(combo));
  EXPECT_EQ(dialog->Focus(), combo);
  SetFocus(edit);
  ASSERT_TRUE(Key(VK_F10, kModShift));
  ASSERT_TRUE(Key(VK_APPS));
  EXPECT_EQ(requests.asked, (std::vector<HWND>{combo, edit, edit}));
  EXPECT_EQ(Sel(edit), (std::pair{0, 2}));

  ASSERT_TRUE(UserEditMenuCommand(edit, WM_CUT));
  EXPECT_EQ(Text(edit), "llo");
  EXPECT_EQ(Desk().clipboard, "he");
  EXPECT_FALSE(UserEditMenuCommand(edit, WM_COPY));  // grayed: nothing selected
  ASSERT_TRUE(UserEditMenuKey(edit, 'u'));           // undo
  EXPECT_EQ(Text(edit), "hello");
  ASSERT_TRUE(UserEditMenuKey(edit, 'D'));  // delete the selection undo left
  EXPECT_EQ(Text(edit), "llo");
  ASSERT_TRUE(UserEditMenuKey(edit, 'a'));
  EXPECT_EQ(Sel(edit), (std::pair{0, 3}));
  ASSERT_TRUE(UserEditMenuCommand(edit, WM_PASTE));
  EXPECT_EQ(Text(edit), "he");
  EXPECT_FALSE(UserEditMenuKey(edit, 'q'));
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>(4, {kEdit, EN_CHANGE})));
}

}  // namespace
