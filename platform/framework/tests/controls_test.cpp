// The controls' own behaviour: which changes raise which notification, what
// a user's choice in a combo box does, check boxes, ES_NUMBER, and input
// refused by disabled or hidden controls and by a disabled dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialog_fixture.h"

namespace fixture {
namespace {

using Commands = std::vector<std::pair<int, int>>;

// The sample dialog, opened, with the handles of its first edit and its combo box. The tests
// compare two records: dlg.arrived holds pairs of control id and notification code in order of
// arrival, dlg.log the lines written by the dialog's handlers. Opening leaves both empty, so a
// test clears them only after input of its own.
class ControlsTest : public DialogTest {
 protected:
  void SetUp() override {
    Open(dlg);
    // The controls exist only once the dialog is open, so the handles cannot be fetched earlier.
    first = GetDlgItem(dlg.m_hWnd, IDC_FIRST);
    combo = GetDlgItem(dlg.m_hWnd, IDC_LIST);
  }
  CSampleDlg dlg;
  HWND first = nullptr;
  HWND combo = nullptr;
};

TEST_F(ControlsTest, EditRaisesChangeOnEveryProgramSetEvenOfTheSameText) {
  // The edit does not compare the new text with the old one: two equal sets give two
  // notifications.
  SetWindowText(first, "same");
  SetWindowText(first, "same");
  dlg.SetWindowText("caption");  // the dialog's own text raises nothing

  EXPECT_EQ(dlg.arrived, (Commands{{IDC_FIRST, EN_CHANGE}, {IDC_FIRST, EN_CHANGE}}));
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"first changed", "first changed"}));
  EXPECT_EQ(dlg.m_hWnd->Text(), "caption");
}

TEST_F(ControlsTest, EachTypedCharacterIsOneChangeWithTheTextAlreadyUpdated) {
  std::vector<std::string> seen;
  // Reads the text from inside the notification handler, so an entry shows what the program would
  // find at that moment.
  dlg.on_first = [&](CSampleDlg& d) {
    seen.push_back(GetWindowTextString(d.GetDlgItem(IDC_FIRST)->m_hWnd));
  };
  User user(dlg);
  ASSERT_TRUE(user.Clear(IDC_FIRST));
  // "1", then a double-byte character (全), then "2".
  ASSERT_TRUE(user.Type(IDC_FIRST,
                        "1\x91\x53"
                        "2"));

  // Clearing gives the empty entry, and the three characters one entry each. An entry ending in a
  // lone \x91 would mean that a change was raised between the two bytes. The literals are split
  // because a hex escape would otherwise swallow the "2" that follows it.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "1", "1\x91\x53",
                                            "1\x91\x53"
                                            "2"}));
  // Backspace takes the whole double-byte character before the caret.
  ASSERT_TRUE(user.Focus(IDC_FIRST, 3));
  // Positions count bytes: the caret at 3 stands behind "1" and the two-byte character, and ends
  // at 1.
  ASSERT_TRUE(user.Press(VK_BACK));
  EXPECT_EQ(user.Text(IDC_FIRST), "12");
  EXPECT_EQ(user.Selection(IDC_FIRST), (TextSelection{1, 1}));
}

TEST_F(ControlsTest, TypingReplacesTheSelection) {
  User user(dlg);
  ASSERT_TRUE(user.SetText(IDC_FIRST, "abcdef"));
  // The end is exclusive: 1 to 4 covers "bcd", so typing "X" gives "aXef" with the caret at 2,
  // behind it.
  ASSERT_TRUE(UserSetSelection(first, 1, 4));
  ASSERT_TRUE(user.Type(IDC_FIRST, "X"));
  EXPECT_EQ(user.Text(IDC_FIRST), "aXef");
  EXPECT_EQ(user.Selection(IDC_FIRST), (TextSelection{2, 2}));
  // WM_CLEAR deletes the selection and, in an edit, raises EN_CHANGE.
  SendMessage(first, EM_SETSEL, 0, -1);
  // Drops the changes raised by setting and typing, so that only the one from WM_CLEAR is left to
  // compare.
  dlg.arrived.clear();
  SendMessage(first, WM_CLEAR);
  EXPECT_EQ(user.Text(IDC_FIRST), "");
  EXPECT_EQ(dlg.arrived, (Commands{{IDC_FIRST, EN_CHANGE}}));
}

TEST_F(ControlsTest, ComboRaisesNothingForTheProgramsChanges) {
  SetWindowText(combo, "5");
  // The low word is the start and the high word the end; 0xFFFF as the end means up to the end of
  // the text. WM_CLEAR therefore has the whole "5" to delete, which in an edit would raise
  // EN_CHANGE.
  SendMessage(combo, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKEWPARAM(0, 0xFFFF)));
  SendMessage(combo, WM_CLEAR);
  dlg.m_cbList.SetCurSel(1);
  dlg.m_cbList.SetCurSel(-1);
  dlg.m_cbList.AddString("40");

  EXPECT_TRUE(dlg.arrived.empty());
  EXPECT_TRUE(dlg.log.empty());
}

TEST_F(ControlsTest, ComboRaisesEditChangeForEachOfTheUsersEdits) {
  User user(dlg);
  ASSERT_TRUE(user.Type(IDC_LIST, "47"));
  ASSERT_TRUE(user.Press(VK_BACK));
  ASSERT_TRUE(user.SetText(IDC_LIST, "9"));

  // Two typed characters, one Backspace and one replacement of the whole text, which counts as a
  // single edit.
  EXPECT_EQ(dlg.log, std::vector<std::string>(4, "list editchange"));
  EXPECT_EQ(user.Text(IDC_LIST), "9");
  EXPECT_EQ(user.CurSel(IDC_LIST), -1);
}

TEST_F(ControlsTest, ChoosingAnItemSelectsItAndShowsItInTheFieldBeforeTheNotification) {
  User user(dlg);
  ASSERT_TRUE(user.SetText(IDC_LIST, "typed"));
  // Setting the text has already logged an edit change.
  dlg.log.clear();
  // Neither an index nor CB_ERR, which is -1, so the value shows whether the handler ran at all.
  int sel_seen = -2;
  CString item_seen;
  CString field_seen;
  dlg.on_select = [&](CSampleDlg& d) {
    sel_seen = d.m_cbList.GetCurSel();
    d.m_cbList.GetLBText(sel_seen, item_seen);
    d.m_cbList.GetWindowText(field_seen);
  };

  ASSERT_TRUE(user.Choose(IDC_LIST, "20"));

  // The choice also rewrites the field, yet that raises no edit change.
  EXPECT_EQ(dlg.log, std::vector<std::string>{"list selchange"});
  EXPECT_EQ(sel_seen, 1);
  EXPECT_EQ(item_seen, "20");
  EXPECT_EQ(field_seen, "20");
  // The chosen text is left selected as a whole, 0 to 2 for "20", so the next typed character or a
  // Clear replaces or removes it.
  EXPECT_EQ(user.Selection(IDC_LIST), (TextSelection{0, 2}));
  EXPECT_EQ(user.FocusId(), IDC_LIST);
}

TEST_F(ControlsTest, ClearThenNoSelectionEmptiesTheComboAfterAChoice) {
  User user(dlg);
  ASSERT_TRUE(user.Choose(IDC_LIST, 2));
  dlg.m_cbList.Clear();  // the chosen text was selected: it goes
  EXPECT_EQ(user.Text(IDC_LIST), "");
  // Clear works on the field's text alone; the item stays selected until SetCurSel(-1) drops it.
  EXPECT_EQ(user.CurSel(IDC_LIST), 2);
  // CB_ERR is the normal answer to -1 and does not mean that the call failed.
  EXPECT_EQ(dlg.m_cbList.SetCurSel(-1), CB_ERR);
  EXPECT_EQ(user.CurSel(IDC_LIST), -1);
  EXPECT_EQ(dlg.m_cbList.GetCurSel(), CB_ERR);
  // Selecting an item by program shows it in the field.
  EXPECT_EQ(dlg.m_cbList.SetCurSel(0), 0);
  EXPECT_EQ(user.Text(IDC_LIST), "10");
  // An index past the three items acts like -1: the selection goes, and the "10" in the field with
  // it.
  EXPECT_EQ(dlg.m_cbList.SetCurSel(7), CB_ERR);
  EXPECT_EQ(user.Text(IDC_LIST), "");
  EXPECT_EQ(user.Items(IDC_LIST), (std::vector<std::string>{"10", "20", "30"}));
}

TEST_F(ControlsTest, ArrowKeysInAComboChooseItemsAsTheUserDoes) {
  User user(dlg);
  ASSERT_TRUE(user.Focus(IDC_LIST));
  ASSERT_TRUE(user.Press(VK_DOWN));
  ASSERT_TRUE(user.Press(VK_DOWN));
  // From no selection, Down goes to item 0, then to item 1, and Up returns to item 0, "10". Each
  // step counts as a choice and notifies once.
  ASSERT_TRUE(user.Press(VK_UP));
  EXPECT_EQ(user.Text(IDC_LIST), "10");
  EXPECT_EQ(dlg.log, std::vector<std::string>(3, "list selchange"));
}

TEST_F(ControlsTest, ClickingAnAutoCheckBoxTogglesItBeforeTheNotification) {
  std::vector<int> states;
  // Reads the state during the notification: 1 after the first click means that the box was
  // toggled before the handler ran.
  dlg.on_flag = [&](CSampleDlg& d) {
    states.push_back(static_cast<int>(d.GetDlgItem(IDC_FLAG)->SendMessage(BM_GETCHECK)));
  };
  User user(dlg);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(user.Click(IDC_FLAG));
  }
  EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(user.FocusId(), IDC_FLAG);
  // Space on the focused box is a click too; a box showing 2 goes to unchecked
  // by way of checked, as it shows checked.
  ASSERT_TRUE(user.Press(VK_SPACE));
  // The third click left the box checked, so Space unchecks it.
  EXPECT_EQ(user.Check(IDC_FLAG), 0);
  SendMessage(GetDlgItem(dlg.m_hWnd, IDC_FLAG), BM_SETCHECK, BST_INDETERMINATE);
  EXPECT_EQ(user.Check(IDC_FLAG), BST_CHECKED);
}

TEST_F(ControlsTest, NumberEditRefusesTypedNonDigitsButTakesAPaste) {
  User user(dlg);
  ASSERT_TRUE(user.Clear(IDC_DIGITS));
  // One refused character makes the result false, but the others still go in: "4a-2" leaves "42".
  EXPECT_FALSE(user.Type(IDC_DIGITS, "4a-2"));
  EXPECT_EQ(user.Text(IDC_DIGITS), "42");
  EXPECT_TRUE(user.SetText(IDC_DIGITS, "x1"));
  EXPECT_EQ(user.Text(IDC_DIGITS), "x1");
}

// ---- Refused input ---------------------------------------------------------

struct RefusedAction {
  const char* name;
  // Returns whether the control accepted the action.
  std::function<bool(User&)> act;
};

void PrintTo(const RefusedAction& a, std::ostream* os) { *os << a.name; }

class DisabledOrHidden : public ControlsTest,
                         public ::testing::WithParamInterface<RefusedAction> {};

TEST_P(DisabledOrHidden, ControlRefusesTheUser) {
  // Both passes use the same dialog, so each restores the controls at its end; otherwise the
  // second would not test hiding alone.
  for (const bool hide : {false, true}) {
    for (int id : {IDC_FIRST, IDC_LIST, IDC_GO, IDC_FLAG}) {
      HWND control = GetDlgItem(dlg.m_hWnd, id);
      if (hide) {
        ShowWindow(control, SW_HIDE);
      } else {
        EnableWindow(control, FALSE);
      }
    }
    User user(dlg);
    // Covers both text fields in one comparison; the bar keeps them apart, so text moving from one
    // to the other would show.
    const std::string before = user.Text(IDC_FIRST) + "|" + user.Text(IDC_LIST);
    dlg.arrived.clear();

    EXPECT_FALSE(GetParam().act(user)) << (hide ? "hidden" : "disabled");

    EXPECT_TRUE(dlg.arrived.empty());
    EXPECT_EQ(user.Text(IDC_FIRST) + "|" + user.Text(IDC_LIST), before);
    EXPECT_EQ(user.Check(IDC_FLAG), 0);
    for (int id : {IDC_FIRST, IDC_LIST, IDC_GO, IDC_FLAG}) {
      HWND control = GetDlgItem(dlg.m_hWnd, id);
      EnableWindow(control, TRUE);
      ShowWindow(control, SW_SHOW);
    }
  }
}

// An action has to aim at one of the four controls the test turns off and succeed on a usable one,
// or its case proves nothing.
INSTANTIATE_TEST_SUITE_P(
    Actions, DisabledOrHidden,
    ::testing::Values(RefusedAction{"type", [](User& u) { return u.Type(IDC_FIRST, "1"); }},
                      RefusedAction{"paste", [](User& u) { return u.SetText(IDC_FIRST, "1"); }},
                      RefusedAction{"focus", [](User& u) { return u.Focus(IDC_FIRST); }},
                      RefusedAction{"choose", [](User& u) { return u.Choose(IDC_LIST, 0); }},
                      RefusedAction{"type combo", [](User& u) { return u.Type(IDC_LIST, "1"); }},
                      RefusedAction{"click", [](User& u) { return u.Click(IDC_GO); }},
                      RefusedAction{"check", [](User& u) { return u.Click(IDC_FLAG); }}));

TEST_F(ControlsTest, DialogDisabledByAMessageBoxRefusesEveryAction) {
  std::vector<bool> accepted;
  // The answer runs while the box is still open, the only time at which the dialog is disabled by
  // it.
  host.QueueAnswer([&](const MessageBoxRecord&) {
    User user(dlg);
    // A braced list is evaluated from left to right, so the attempts are made in this order.
    accepted = {user.Type(IDC_FIRST, "1"), user.Click(IDC_GO), user.Choose(IDC_LIST, 0),
                user.Press(VK_ESCAPE),     user.Press(VK_TAB), user.SystemCommand(SC_CLOSE)};
    return IDOK;
  });
  dlg.MessageBox("hello");
  EXPECT_EQ(accepted, std::vector<bool>(6, false));
  EXPECT_TRUE(dlg.arrived.empty());
  EXPECT_TRUE(User(dlg).Type(IDC_FIRST, "1"));  // enabled again afterwards
}

TEST_F(ControlsTest, DisablingTheFocusedControlTakesTheFocusAway) {
  User user(dlg);
  ASSERT_TRUE(user.Focus(IDC_SECOND));
  EnableWindow(GetDlgItem(dlg.m_hWnd, IDC_SECOND), FALSE);
  // The focus is not passed on to a neighbouring control: 0 means that none has it.
  EXPECT_EQ(user.FocusId(), 0);
  // Asking for the disabled control again returns null and leaves the dialog without a focus.
  EXPECT_EQ(SetFocus(GetDlgItem(dlg.m_hWnd, IDC_SECOND)), nullptr);
  EXPECT_EQ(user.FocusId(), 0);
}

}  // namespace
}  // namespace fixture
