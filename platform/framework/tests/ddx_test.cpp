// Data exchange: the reading rule of integer bindings, where a failed reading
// stops and leaves the focus, compare-before-set, the check rule, control
// binding, and the notification lockout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "dialog_fixture.h"

namespace fixture {
namespace {

// Drives the bindings of CSampleDlg through UpdateData: true reads the controls into the fields,
// false writes the fields into the controls. The tests open the dialog, set up texts or fields,
// run an exchange and compare fields, focus and recorded boxes. A reading that will be rejected
// needs an answer queued in host first, since the host throws when a box has none. The arrived
// list holds what reached the dialog and log holds the handlers that ran, so together they tell a
// discarded notification from one never raised. Work added through extra_exchange runs after the
// fixed bindings.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// One text for IDC_FIRST and the number it must give; a missing value also makes the test queue an
// answer for the box.
struct ReadCase {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: rejected
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ReadCase. The
// quotes keep empty and blank texts visible in a failure.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class IntReading : public DialogTest, public ::testing::WithParamInterface<ReadCase> {};

// The cases tie a zero result to a remembered first character of '0': "00" gives 0, but "-0" and
// "+0" are rejected. Numbers outside 32 bits are clamped, not rejected. For the length limit, "1"
// and 30 spaces fill 31 bytes, so the x after them is ignored; with 29 spaces the x is byte 31 and
// spoils the text.
TEST_P(IntReading, AcceptsOrRejectsTheText) {
  const ReadCase& c = GetParam();
  CSampleDlg dlg;
  Open(dlg);
  // No case expects 99, so a field left alone cannot be mistaken for one that was read.
  dlg.m_nFirst = 99;
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), c.text);
  // Accepted texts get no answer, so a box shown for one of them would throw instead of going
  // unnoticed.
  if (!c.value) {
    host.QueueAnswer(IDOK);
  }

  const bool ok = dlg.UpdateData(true);

  if (c.value) {
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.m_nFirst, *c.value);
    EXPECT_TRUE(host.MessageBoxes().empty());
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(dlg.m_nFirst, 99);
    ASSERT_EQ(host.MessageBoxes().size(), 1U);
    EXPECT_EQ(host.MessageBoxes()[0].text, ParseIntMessage());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntReading,
    ::testing::Values(ReadCase{"", std::nullopt}, ReadCase{"abc", std::nullopt},
                      ReadCase{" 42\t", 42}, ReadCase{"+42", 42}, ReadCase{"007", 7},
                      ReadCase{"0", 0}, ReadCase{" 0", 0}, ReadCase{"00", 0}, ReadCase{"-17", -17},
                      ReadCase{"-0", std::nullopt}, ReadCase{"+0", std::nullopt},
                      ReadCase{"12abc", std::nullopt}, ReadCase{"1 2", std::nullopt},
                      ReadCase{"- 5", std::nullopt}, ReadCase{"1.5", std::nullopt},
                      ReadCase{"2147483648", kMax}, ReadCase{"-2147483648", kMin},
                      ReadCase{"-9999999999", kMin}, ReadCase{std::string(40, '7'), kMax},
                      // Only the first 31 bytes count: what follows them is not judged.
                      ReadCase{"1" + std::string(30, ' ') + "x", 1},
                      ReadCase{"1" + std::string(29, ' ') + "x", std::nullopt},
                      // Past the spaces and tabs, the conversion skips further white
                      // space, but the remembered first character is the white space.
                      ReadCase{" \n5", 5}, ReadCase{"\n0", std::nullopt}));

TEST_F(DialogTest, RejectedTextShowsTheMessageThenSelectsTheOffendingEdit) {
  CSampleDlg dlg;
  Open(dlg);
  HWND second = GetDlgItem(dlg.m_hWnd, IDC_SECOND);
  SetWindowText(second, "12x");
  // The focus starts on an edit without a binding, so a move to IDC_SECOND can only come from the
  // failed reading.
  SetFocus(GetDlgItem(dlg.m_hWnd, IDC_SPARE));
  int focus_while_shown = -1;
  // The callback runs while the box is up, and its return value is the button that answers it.
  host.QueueAnswer([&](const MessageBoxRecord&) {
    focus_while_shown = User(dlg).FocusId();
    return IDOK;
  });

  EXPECT_FALSE(dlg.UpdateData(true));

  ASSERT_EQ(host.MessageBoxes().size(), 1U);
  const MessageBoxRecord& box = host.MessageBoxes()[0];
  EXPECT_EQ(box.caption, "SampleApp");
  EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(box.owner, dlg.m_hWnd);
  EXPECT_TRUE(box.owner_was_disabled);
  EXPECT_EQ(focus_while_shown, IDC_SPARE);  // the focus moves only after the box
  EXPECT_EQ(User(dlg).FocusId(), IDC_SECOND);
  // Positions 0 to 3 cover all of "12x", so the user's next typing replaces the rejected text.
  EXPECT_EQ(second->Selection(), (TextSelection{0, 3}));
  EXPECT_EQ(second->Text(), "12x");
  EXPECT_TRUE(dlg.m_hWnd->IsEnabled());
}

// DoDataExchange goes through first, second, label, flag and digits in that order, so a failure at
// the second splits the fields into one read and four untouched.
TEST_F(DialogTest, ReadingStopsAtTheRejectedBinding) {
  CSampleDlg dlg;
  Open(dlg);
  // Each field differs from what its control will hold, otherwise a skipped reading and a
  // completed one would look alike.
  dlg.m_nFirst = 1;
  dlg.m_nSecond = 2;
  dlg.m_strLabel = "old";
  dlg.m_nFlag = 0;
  dlg.m_nDigits = 3;
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), "5");
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_SECOND), "oops");
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_LABEL), "new");
  SendMessage(GetDlgItem(dlg.m_hWnd, IDC_FLAG), BM_SETCHECK, BST_CHECKED);
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_DIGITS), "8");
  host.QueueAnswer(IDOK);

  EXPECT_FALSE(dlg.UpdateData(true));

  EXPECT_EQ(dlg.m_nFirst, 5);        // read before the failure
  EXPECT_EQ(dlg.m_nSecond, 2);       // the offending binding
  EXPECT_EQ(dlg.m_strLabel, "old");  // and everything after it
  EXPECT_EQ(dlg.m_nFlag, 0);
  EXPECT_EQ(dlg.m_nDigits, 3);
}

TEST_F(DialogTest, FailureAtTheLastBindingReadsEverythingBeforeItEvenWhenDisabled) {
  CSampleDlg dlg;
  Open(dlg);
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), "11");
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_SECOND), "22");
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_LABEL), "label");
  SendMessage(GetDlgItem(dlg.m_hWnd, IDC_FLAG), BM_SETCHECK, BST_CHECKED);
  HWND digits = GetDlgItem(dlg.m_hWnd, IDC_DIGITS);
  SetWindowText(digits, "");
  // Disabling does not take the edit out of the exchange: its empty text is still read and
  // rejected.
  EnableWindow(digits, FALSE);
  SetFocus(GetDlgItem(dlg.m_hWnd, IDC_FIRST));
  host.QueueAnswer(IDOK);

  EXPECT_FALSE(dlg.UpdateData(true));

  EXPECT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_EQ(dlg.m_nFirst, 11);
  EXPECT_EQ(dlg.m_nSecond, 22);
  EXPECT_EQ(dlg.m_strLabel, "label");
  EXPECT_EQ(dlg.m_nFlag, 1);
  // A disabled edit takes no focus: it stays where it was.
  EXPECT_EQ(User(dlg).FocusId(), IDC_FIRST);
}

TEST_F(DialogTest, WritingLeavesAnIdenticalTextUntouched) {
  CSampleDlg dlg;
  Open(dlg);
  User user(dlg);
  ASSERT_TRUE(user.SetText(IDC_FIRST, "0"));
  ASSERT_TRUE(user.Type(IDC_SECOND, "05"));
  dlg.m_nFirst = 0;
  dlg.m_nSecond = 5;
  // Setting up the texts raises notifications of its own; clearing here leaves only those that
  // UpdateData causes.
  dlg.arrived.clear();
  dlg.log.clear();

  ASSERT_TRUE(dlg.UpdateData(false));

  // "0" stays as typed: caret kept, no change notification.
  EXPECT_EQ(user.Text(IDC_FIRST), "0");
  EXPECT_EQ(user.Selection(IDC_FIRST), (TextSelection{1, 1}));
  // "05" is not the plain form of 5: replaced, and its EN_CHANGE raised but
  // discarded, so no handler ran.
  EXPECT_EQ(user.Text(IDC_SECOND), "5");
  // The single entry also shows that IDC_DIGITS was not rewritten: it already held "0", the text
  // of its field.
  EXPECT_EQ(dlg.arrived, (std::vector<std::pair<int, int>>{{IDC_SECOND, EN_CHANGE}}));
  EXPECT_TRUE(dlg.log.empty());
}

TEST_F(DialogTest, CompareBeforeSetOnlyForTextsShorterThan256Bytes) {
  CSampleDlg dlg;
  Open(dlg);
  HWND spare = GetDlgItem(dlg.m_hWnd, IDC_SPARE);
  std::string written;
  // The lambda holds written by reference, so each exchange uses the text of the current case.
  dlg.extra_exchange = [&](CSampleDlg&, CDataExchange* dx) {
    // DDX_Text takes a variable it can also read into, hence the local copy; when writing, only
    // its content matters.
    CString value(written);
    DDX_Text(dx, IDC_SPARE, value);
  };
  struct Case {
    std::size_t length;
    bool same;
    bool set;
  };
  // In order: 255 equal bytes are compared and left alone, 256 equal bytes are set without regard
  // to the match, and 255 differing bytes are set because the comparison fails.
  for (const Case c : {Case{255, true, false}, Case{256, true, true}, Case{255, false, true}}) {
    written = std::string(c.length, '1');
    // The differing text has the same length and differs only in its last character, so comparing
    // lengths or just a beginning would not notice it.
    SetWindowText(spare, c.same ? written : written.substr(1) + "2");
    // The SetWindowText above raises EN_CHANGE too, so the list must be emptied after it.
    dlg.arrived.clear();

    ASSERT_TRUE(dlg.UpdateData(false));

    const bool notified = std::find(dlg.arrived.begin(), dlg.arrived.end(),
                                    std::pair<int, int>{IDC_SPARE, EN_CHANGE}) != dlg.arrived.end();
    EXPECT_EQ(notified, c.set) << c.length << (c.same ? " same" : " different");
    EXPECT_EQ(spare->Text(), written);
  }
}

// The field before writing, the field expected afterwards, and the state the check box must then
// show.
struct CheckCase {
  int field;
  int field_after;
  int state;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.field; }

class CheckWriting : public DialogTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckWriting, KeepsTheFieldInZeroToTwo) {
  const CheckCase& c = GetParam();
  CSampleDlg dlg;
  Open(dlg);
  // The box starts checked, so the cases that expect 0 prove that it was really written.
  SendMessage(GetDlgItem(dlg.m_hWnd, IDC_FLAG), BM_SETCHECK, BST_CHECKED);
  dlg.m_nFlag = c.field;

  ASSERT_TRUE(dlg.UpdateData(false));

  // Writing corrects the field itself: 5 and -1 become 0 rather than the nearest limit, while 2
  // stays 2 although the box shows 1.
  EXPECT_EQ(dlg.m_nFlag, c.field_after);
  EXPECT_EQ(User(dlg).Check(IDC_FLAG), c.state);
}

// A two-state check box shows 2 as checked.
INSTANTIATE_TEST_SUITE_P(Values, CheckWriting,
                         ::testing::Values(CheckCase{0, 0, 0}, CheckCase{1, 1, 1},
                                           CheckCase{2, 2, 1}, CheckCase{5, 0, 0},
                                           CheckCase{-1, 0, 0}, CheckCase{kMin, 0, 0}));

TEST_F(DialogTest, CheckReadingTakesTheStateTheUserLeft) {
  CSampleDlg dlg;
  Open(dlg);
  User user(dlg);
  ASSERT_TRUE(user.Click(IDC_FLAG));
  // This reads all the bindings, not just the flag. It passes without a queued answer because
  // opening the dialog wrote "0" into the number edits.
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_nFlag, 1);
  ASSERT_TRUE(user.Click(IDC_FLAG));
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_nFlag, 0);
}

TEST_F(DialogTest, StringBindingWritesThenReadsTheWholeText) {
  CSampleDlg dlg;
  // Set before Open, because the first exchange during initialisation writes the fields into the
  // controls.
  dlg.m_strLabel = "written";
  Open(dlg);
  EXPECT_EQ(User(dlg).Text(IDC_LABEL), "written");  // the template text replaced
  // 300 bytes exceed the 256-byte limit of the comparison, so a reading through a buffer of that
  // size would cut the text.
  const std::string long_text(300, 'z');
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_LABEL), long_text);
  ASSERT_TRUE(dlg.UpdateData(true));
  EXPECT_EQ(dlg.m_strLabel, long_text);
}

TEST_F(DialogTest, ControlBindingAttachesOnTheFirstExchangeOnly) {
  CSampleDlg dlg;
  EXPECT_EQ(dlg.m_cbList.m_hWnd, nullptr);
  Open(dlg);
  HWND combo = GetDlgItem(dlg.m_hWnd, IDC_LIST);
  EXPECT_EQ(dlg.m_cbList.m_hWnd, combo);
  // The handle maps to the member object itself, so messages for the combo box go through m_cbList
  // and not through a temporary wrapper.
  EXPECT_EQ(CWnd::FromHandlePermanent(combo), &dlg.m_cbList);
  EXPECT_EQ(dlg.m_cbList.GetCount(), 3);  // the list items came before the exchange
  // DDX_Control runs again in both directions and must accept a member that is already attached.
  ASSERT_TRUE(dlg.UpdateData(true));
  ASSERT_TRUE(dlg.UpdateData(false));
  EXPECT_EQ(dlg.m_cbList.m_hWnd, combo);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_cbList.m_hWnd, nullptr);  // detached with its window
}

TEST_F(DialogTest, BindingToAMissingControlFailsWithTheErrorBox) {
  CSampleDlg dlg;
  Open(dlg);
  // No control has the id 4321. The hook is set after Open, since the first exchange would
  // otherwise fail already.
  dlg.extra_exchange = [](CSampleDlg& d, CDataExchange* dx) { DDX_Text(dx, 4321, d.m_nFirst); };
  host.QueueAnswer(IDOK);

  EXPECT_FALSE(dlg.UpdateData(false));

  ASSERT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_EQ(host.MessageBoxes()[0].text, kNotSupportedPrompt);
  EXPECT_EQ(host.MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(host.MessageBoxes()[0].caption, "SampleApp");
}

// ---- The notification lockout ----------------------------------------------

TEST_F(DialogTest, NotificationsAreDiscardedWhileTheMessageBoxIsShown) {
  CSampleDlg dlg;
  Open(dlg);
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_SECOND), "bad");
  // Writing "bad" ran the handler of the second edit; that entry must go before the log can prove
  // silence.
  dlg.log.clear();
  HWND lockout_while_shown = nullptr;
  // Starts as true, so the later check for false also proves that the callback ran.
  bool typed_while_shown = true;
  host.QueueAnswer([&](const MessageBoxRecord&) {
    lockout_while_shown = AfxLockoutNotifyWindow();
    // A program write raises EN_CHANGE; the user cannot type meanwhile.
    SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), "7");
    typed_while_shown = User(dlg).Type(IDC_FIRST, "1");
    return IDOK;
  });

  EXPECT_FALSE(dlg.UpdateData(true));

  EXPECT_EQ(lockout_while_shown, dlg.m_hWnd);
  EXPECT_FALSE(typed_while_shown);
  EXPECT_TRUE(std::find(dlg.arrived.begin(), dlg.arrived.end(),
                        std::pair<int, int>{IDC_FIRST, EN_CHANGE}) != dlg.arrived.end());
  EXPECT_TRUE(dlg.log.empty());
  // Restored after the failure: the next change runs its handler.
  EXPECT_EQ(AfxLockoutNotifyWindow(), nullptr);
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), "8");
  EXPECT_EQ(dlg.log, std::vector<std::string>{"first changed"});
}

TEST_F(DialogTest, LockoutNestsAndOnlyCoversTheExchangingWindow) {
  CSampleDlg outer;
  CSampleDlg inner;
  Open(outer);
  Open(inner);
  std::vector<HWND> seen;
  inner.extra_exchange = [&](CSampleDlg&, CDataExchange*) {
    seen.push_back(AfxLockoutNotifyWindow());
    // One window is locked out at a time: the innermost exchange's.
    SetWindowText(GetDlgItem(outer.m_hWnd, IDC_SECOND), "3");
    SetWindowText(GetDlgItem(inner.m_hWnd, IDC_SECOND), "3");
  };
  outer.extra_exchange = [&](CSampleDlg&, CDataExchange*) {
    seen.push_back(AfxLockoutNotifyWindow());
    // The inner exchange must put back the outer window when it ends, not simply clear the
    // lockout; the third entry of seen checks this.
    inner.UpdateData(false);
    seen.push_back(AfxLockoutNotifyWindow());
  };

  ASSERT_TRUE(outer.UpdateData(false));

  EXPECT_EQ(seen, (std::vector<HWND>{outer.m_hWnd, inner.m_hWnd, outer.m_hWnd}));
  EXPECT_EQ(AfxLockoutNotifyWindow(), nullptr);
  // The outer handler ran although the outer exchange was still under way, because the lockout
  // belonged to inner at that moment. The same write to inner was discarded.
  EXPECT_EQ(outer.log, std::vector<std::string>{"second changed"});
  EXPECT_TRUE(inner.log.empty());
}

TEST_F(DialogTest, LockoutIsRestoredWhenAnExceptionLeavesTheExchange) {
  CSampleDlg dlg;
  Open(dlg);
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), "x");
  dlg.log.clear();
  // No answer queued: the box cannot be answered and the host throws.
  EXPECT_THROW(dlg.UpdateData(true), HeadlessHostError);
  // The lockout and the disabled owner must both be undone while the exception unwinds, or the
  // dialog would stay deaf to later changes.
  EXPECT_EQ(AfxLockoutNotifyWindow(), nullptr);
  EXPECT_TRUE(dlg.m_hWnd->IsEnabled());  // the box's owner is enabled again
  SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_FIRST), "1");
  EXPECT_EQ(dlg.log, std::vector<std::string>{"first changed"});
}

}  // namespace
}  // namespace fixture
