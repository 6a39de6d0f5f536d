// The main window driven as its user drives it, through the headless model.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "platform/headless.h"
#include "platform/view.h"
#include "ui/main_dlg.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

using platform::User;
using ui::CMainDlg;
using namespace ui;  // control identifiers

// Turns this file's UTF-8 literals into code page 932, the encoding in which the window's texts
// come back; a Japanese literal compared without it would not match.
std::string J(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Application and store of saved values in one object, so a test can read what the window handed
// back as plain fields of app_.
struct TestApp : platform::CWinApp, ui::CSavedValues {
  TestApp() : CWinApp("Vellumbrix") {}
};

// Fixture for a whole life of the window: values in, user steps, closing, values out. app_ and the
// host's record of message boxes last through the whole test, not just one Run, so a test that
// runs several windows clears the boxes or reads app_ between them as needed.
class MainWindow : public ::testing::Test {
 protected:
  using Steps = std::function<void(User&, CMainDlg&)>;

  MainWindow() { ui::InstallCalculatorResources(); }

  // Opens the window with `saved`, lets the user act, and closes it with
  // Escape unless the steps ended it. Returns DoModal's result; the values
  // handed back are in app_.
  platform::INT_PTR Run(const ui::CSavedValues& saved, const Steps& steps) {
    CMainDlg dlg;
    // The values go into the dialog's own fields before DoModal, since the opening display is made
    // from them. app_ is not filled here.
    ui::CopySavedValues(saved, dlg);
    app_.m_pMainWnd = &dlg;
    host_.QueueUser([&](platform::CDialog& running) {
      User user(running);
      steps(user, dlg);
      if (running.ContinueModal()) {
        user.Press(platform::VK_ESCAPE);
      }
    });
    const platform::INT_PTR result = dlg.DoModal();
    // Tests queue one answer for each box they expect, so an answer left over means that a box did
    // not appear.
    EXPECT_EQ(host_.PendingAnswers(), 0U) << "a message box expected but not shown";
    return result;
  }

  // The message boxes shown so far with the data exchange's rejection.
  [[nodiscard]] int RejectedReadings() const {
    // Boxes are told apart by their text, so the complaint about the number of zeros is not
    // counted. The count starts from the last ClearMessageBoxes.
    int count = 0;
    for (const auto& box : host_.MessageBoxes()) {
      count += box.text == platform::kParseIntPrompt ? 1 : 0;
    }
    return count;
  }

  TestApp app_;
  platform::HeadlessHost host_;
};

// All four figures are non-zero, so calculating straight from this plan would be rejected. The
// percentage is not given and shows as 3. The time splits as 6800 = 113 * 60 + 20, or 1 hour, 53
// minutes and 20 seconds.
const ui::CSavedValues kPlan = ui::SavedValuesWith(
    {{"Video", 5000}, {"Audio", 448}, {"Time", 6800}, {"Size", 4700000}, {"Hosei", 1}});

TEST_F(MainWindow, OpensWithTheSavedValuesAndTheirDisplays) {
  Run(kPlan, [](User& u, CMainDlg&) {
    EXPECT_EQ(u.Caption(), "Vellumbrix for making DVD");
    EXPECT_EQ(u.Text(IDC_VIDEO), "5000");
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "4700000");
    EXPECT_EQ(u.Text(IDC_MINUTES), "113");
    EXPECT_EQ(u.Text(IDC_SECONDS), "6800");
    EXPECT_EQ(u.Text(IDC_PER), "3");
    EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("1時間53分20秒"));
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "4700");
    EXPECT_EQ(u.Text(IDC_AUDIO), "448");
    EXPECT_EQ(u.Check(IDC_HOSEI), platform::BST_CHECKED);
    EXPECT_TRUE(u.Enabled(IDC_PER));
    EXPECT_TRUE(u.Enabled(IDC_PER_LABEL));
    EXPECT_EQ(u.Items(IDC_SIZE_MB),
              (std::vector<std::string>{"8400", "4700", "2800", "700", "650"}));
    EXPECT_EQ(u.Items(IDC_AUDIO), (std::vector<std::string>{"3072", "1536", "448", "320", "256",
                                                            "224", "192", "160", "128"}));
    // The field's text equals a list item, yet no item is selected: the opening writes text, not a
    // selection.
    EXPECT_EQ(u.CurSel(IDC_SIZE_MB), -1);
    // Both buttons are hidden, but Enter and Escape still work through their identifiers.
    EXPECT_FALSE(u.Visible(platform::IDOK));
    EXPECT_FALSE(u.Visible(platform::IDCANCEL));
  });
  ui::CSavedValues off = kPlan;
  off.m_nHosei = 0;
  Run(off, [](User& u, CMainDlg&) {
    EXPECT_EQ(u.Check(IDC_HOSEI), platform::BST_UNCHECKED);
    EXPECT_FALSE(u.Enabled(IDC_PER));
    EXPECT_FALSE(u.Enabled(IDC_PER_LABEL));
  });
}

TEST_F(MainWindow, OpeningWithAnOutOfRangeSwitchClearsIt) {
  ui::CSavedValues odd = kPlan;
  // A check box knows only 0 and 1. The 5 must be cleared in the field as well as on screen, and
  // the percent edit must follow the cleared value.
  odd.m_nHosei = 5;
  Run(odd, [](User& u, CMainDlg& dlg) {
    EXPECT_EQ(u.Check(IDC_HOSEI), platform::BST_UNCHECKED);
    EXPECT_EQ(dlg.m_nHosei, 0);
    EXPECT_FALSE(u.Enabled(IDC_PER));
  });
  EXPECT_EQ(app_.m_nHosei, 0);
}

TEST_F(MainWindow, TimeEditsFollowEachOtherKeystrokeByKeystroke) {
  Run(kPlan, [](User& u, CMainDlg&) {
    // An emptied edit is a normal stage of retyping, so it must neither raise a rejection nor
    // touch the seconds. No answer is queued here for a box.
    ASSERT_TRUE(u.Clear(IDC_MINUTES));
    EXPECT_EQ(u.Text(IDC_SECONDS), "6800") << "emptying the minutes changes nothing else";
    ASSERT_TRUE(u.Type(IDC_MINUTES, "9"));
    EXPECT_EQ(u.Text(IDC_SECONDS), "540");
    EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("0時間9分0秒"));
    ASSERT_TRUE(u.Type(IDC_MINUTES, "0"));
    EXPECT_EQ(u.Text(IDC_SECONDS), "5400");
    EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("1時間30分0秒"));
    EXPECT_EQ(u.Text(IDC_MINUTES), "90");

    ASSERT_TRUE(u.Clear(IDC_SECONDS));
    EXPECT_EQ(u.Text(IDC_MINUTES), "90");
    // 3661 seconds show as 61 whole minutes; the odd second survives only in the seconds edit and
    // the time text.
    ASSERT_TRUE(u.Type(IDC_SECONDS, "3661"));
    EXPECT_EQ(u.Text(IDC_MINUTES), "61");
    EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("1時間1分1秒"));
  });
}

TEST_F(MainWindow, AMinutesTextThatIsNoNumberIsReportedAndReplaced) {
  for (const char* typed : {"-", " "}) {
    host_.ClearMessageBoxes();
    // Unlike an emptied edit, these texts are read and fail. Each needs its own answer, and the
    // writing that follows restores 113 from the unchanged 6800 seconds.
    host_.QueueAnswer(platform::IDOK);
    Run(kPlan, [&](User& u, CMainDlg&) {
      ASSERT_TRUE(u.Clear(IDC_MINUTES));
      u.Type(IDC_MINUTES, typed);
      EXPECT_EQ(u.Text(IDC_MINUTES), "113") << typed;
    });
    ASSERT_EQ(host_.MessageBoxes().size(), 1U);
    const auto& box = host_.MessageBoxes()[0];
    EXPECT_EQ(box.text, J("整数を入力してください。"));
    EXPECT_EQ(box.caption, "Vellumbrix");
    EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner_id, static_cast<int>(IDD_MAIN));
  }
}

TEST_F(MainWindow, KByteEditDrivesTheMByteField) {
  Run(kPlan, [](User& u, CMainDlg& dlg) {
    ASSERT_TRUE(u.Clear(IDC_SIZE_KB));
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "0");
    EXPECT_EQ(dlg.m_nSizeKB, 4700000) << "an empty KByte edit leaves the field alone";
    std::vector<std::string> shown;
    // One digit at a time, because the handler runs on each change. MByte is KByte / 1000 rounded
    // down, so 4, 47 and 470 show 0, and 4700 is the first to show 4.
    for (char digit : std::string("4700000")) {
      u.Type(IDC_SIZE_KB, std::string(1, digit));
      shown.push_back(u.Text(IDC_SIZE_MB));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "0", "4", "47", "470", "4700"}));
    u.Clear(IDC_SIZE_KB);
    // The leading zeros survive, which shows that the handler does not write back into the edit
    // being typed in.
    u.Type(IDC_SIZE_KB, "007");
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "007");
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "0");
  });
}

TEST_F(MainWindow, MByteFieldAndListDriveTheKByteEdit) {
  Run(kPlan, [](User& u, CMainDlg&) {
    u.Clear(IDC_SIZE_MB);
    std::vector<std::string> shown;
    // The other direction multiplies by 1000, so the KByte figure is non-zero from the first
    // digit: 4 gives 4000.
    for (char digit : std::string("4700")) {
      u.Type(IDC_SIZE_MB, std::string(1, digit));
      shown.push_back(u.Text(IDC_SIZE_KB));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4000", "47000", "470000", "4700000"}));
    ASSERT_TRUE(u.Choose(IDC_SIZE_MB, "8400"));
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "8400000");
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "8400");
    // Its writing raises no handler of the KByte edit: the field stays as typed.
    u.Clear(IDC_SIZE_MB);
    u.Type(IDC_SIZE_MB, "007");
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "7000");
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "007");
  });
}

TEST_F(MainWindow, SizeWritingsPutUnreadEditsBack) {
  Run(kPlan, [](User& u, CMainDlg&) {
    // SetText stands for typing that has not been read yet. A change of the MByte field writes the
    // controls from the dialog's fields without reading them first, so 6000 falls back to 5000 and
    // 7 to 3.
    u.SetText(IDC_VIDEO, "6000");
    u.SetText(IDC_PER, "7");
    u.Choose(IDC_SIZE_MB, "4700");
    EXPECT_EQ(u.Text(IDC_VIDEO), "5000");
    EXPECT_EQ(u.Text(IDC_PER), "3");
    u.SetText(IDC_VIDEO, "6000");
    u.Type(IDC_SIZE_MB, "0");
    EXPECT_EQ(u.Text(IDC_VIDEO), "5000");
  });
}

TEST_F(MainWindow, AudioListChangesNoFieldUntilCalculated) {
  Run(kPlan, [](User& u, CMainDlg& dlg) {
    // Choosing an item changes only the control. The field waits for a reading, and since Escape
    // does not read, 448 is what goes back to app_.
    ASSERT_TRUE(u.Choose(IDC_AUDIO, "192"));
    EXPECT_EQ(u.Text(IDC_AUDIO), "192");
    EXPECT_EQ(dlg.m_nAudio, 448);
  });
  EXPECT_EQ(app_.m_nAudio, 448);
}

TEST_F(MainWindow, ClearButtons) {
  Run(kPlan, [](User& u, CMainDlg& dlg) {
    u.SetText(IDC_VIDEO, "6000");  // typed, not yet read
    // Clearing the audio touches that figure alone: the video edit keeps its unread 6000 and the
    // field its 5000. The time button below works differently, reading all the controls before it
    // writes them.
    ASSERT_TRUE(u.Click(IDC_CLEAR_AUDIO));
    EXPECT_EQ(u.Text(IDC_AUDIO), "0");
    EXPECT_EQ(dlg.m_nAudio, 0);
    EXPECT_EQ(u.Text(IDC_VIDEO), "6000");
    EXPECT_EQ(dlg.m_nVideo, 5000);

    ASSERT_TRUE(u.Click(IDC_CLEAR_TIME));
    EXPECT_EQ(u.Text(IDC_SECONDS), "0");
    EXPECT_EQ(u.Text(IDC_MINUTES), "0");
    EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("0時間0分0秒"));
    EXPECT_EQ(u.Text(IDC_VIDEO), "6000") << "read, then written back";

    ASSERT_TRUE(u.Click(IDC_CLEAR_SIZE));
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "0");
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "0");

    ASSERT_TRUE(u.Click(IDC_CLEAR_VIDEO));
    EXPECT_EQ(u.Text(IDC_VIDEO), "0");
  });
  // The window was closed with Escape, yet the zeros arrive: cancelling hands back the fields as
  // they stand and only skips the last reading.
  EXPECT_EQ(app_.m_nVideo, 0);
  EXPECT_EQ(app_.m_nTime, 0);
  EXPECT_EQ(app_.m_nSize, 0);
  EXPECT_EQ(app_.m_nAudio, 0);
}

TEST_F(MainWindow, AFailedReadingKeepsLaterFieldsAndTheWritingRestoresThem) {
  host_.QueueAnswer(platform::IDOK);
  Run(kPlan, [](User& u, CMainDlg&) {
    // The bad minutes stop the reading with one box, but the button still sets the video to 0 and
    // writes everything, which puts 113 back over the bad text.
    u.SetText(IDC_MINUTES, "abc");
    u.Click(IDC_CLEAR_VIDEO);
    EXPECT_EQ(u.Text(IDC_VIDEO), "0");
    EXPECT_EQ(u.Text(IDC_MINUTES), "113");
  });
  EXPECT_EQ(RejectedReadings(), 1);

  // The minutes are read before the seconds: a digit typed into the seconds
  // with the minutes emptied is lost.
  host_.ClearMessageBoxes();
  host_.QueueAnswer(platform::IDOK);
  Run(kPlan, [](User& u, CMainDlg&) {
    u.Clear(IDC_MINUTES);
    u.Type(IDC_SECONDS, "5");
    EXPECT_EQ(u.Text(IDC_SECONDS), "6800");
    EXPECT_EQ(u.Text(IDC_MINUTES), "113");
  });
  EXPECT_EQ(RejectedReadings(), 1);
}

TEST_F(MainWindow, FocusAndSelectionGoToTheOffendingEdit) {
  host_.QueueAnswer(platform::IDOK);
  Run(kPlan, [](User& u, CMainDlg&) {
    u.SetText(IDC_VIDEO, "12abc");
    // After a failed reading this handler returns without writing, unlike the clear buttons, so
    // the bad text stays, wholly selected, for the user to correct.
    u.Click(IDC_HOSEI);
    EXPECT_EQ(u.FocusId(), IDC_VIDEO);
    EXPECT_EQ(u.Selection(IDC_VIDEO), (platform::TextSelection{0, 5}));
    // The reading stopped before the check box: the new state shows, the
    // percent edit keeps the enabling of the old one.
    EXPECT_EQ(u.Check(IDC_HOSEI), platform::BST_UNCHECKED);
    EXPECT_TRUE(u.Enabled(IDC_PER));
    EXPECT_EQ(u.Text(IDC_VIDEO), "12abc") << "no writing follows";
  });
}

TEST_F(MainWindow, ArrowKeysMoveTheFocusWithinTheGroupOfAButton) {
  using platform::VK_DOWN;
  using platform::VK_LEFT;
  using platform::VK_RIGHT;
  using platform::VK_UP;
  struct Case {
    int from;
    platform::UINT key;
    int to;
  };
  // The first group runs from the last static text round to 計算 and the
  // hidden Cancel; the check box's from the time text to the percent label.
  // Static texts and hidden or disabled controls are passed over.
  const std::vector<Case> cases = {
      {IDC_CLEAR_SIZE, VK_DOWN, IDC_SIZE_KB}, {IDC_CLEAR_SIZE, VK_RIGHT, IDC_SIZE_KB},
      {IDC_CLEAR_SIZE, VK_UP, IDC_CALC},      {IDC_CLEAR_SIZE, VK_LEFT, IDC_CALC},
      {IDC_CALC, VK_DOWN, IDC_CLEAR_SIZE},    {IDC_CALC, VK_UP, IDC_VIDEO},
      {IDC_CLEAR_AUDIO, VK_DOWN, IDC_AUDIO},  {IDC_CLEAR_TIME, VK_UP, IDC_SIZE_MB},
      {IDC_HOSEI, VK_DOWN, IDC_PER},          {IDC_HOSEI, VK_UP, IDC_PER},
  };
  // A new window for each case, so that focus and selection left by one key cannot affect the
  // next.
  for (const Case& c : cases) {
    Run(kPlan, [&](User& u, CMainDlg&) {
      ASSERT_TRUE(u.Focus(c.from));
      u.Press(c.key);
      EXPECT_EQ(u.FocusId(), c.to) << "from " << c.from << " key " << c.key;
      if (c.to == IDC_SIZE_KB) {
        // Arriving in an edit by arrow key selects its whole text, here the seven digits of
        // 4700000.
        EXPECT_EQ(u.Selection(IDC_SIZE_KB), (platform::TextSelection{0, 7}));
      }
    });
  }
  Run(kPlan, [](User& u, CMainDlg&) {
    u.Click(IDC_HOSEI);  // unchecked: the percent edit disabled
    u.Press(VK_DOWN);
    EXPECT_EQ(u.FocusId(), IDC_HOSEI) << "nothing else in its group takes the focus";
    // In an edit the arrows move the caret, not the focus; Up and Down as
    // Left and Right, Shift extending the selection.
    ASSERT_TRUE(u.Focus(IDC_VIDEO, 0));
    // The caret starts at 0; Right and Down take it to 2, Up back to 1, and Shift with Down then
    // selects from 1 to 2.
    u.Press(VK_RIGHT);
    u.Press(VK_DOWN);
    EXPECT_EQ(u.FocusId(), IDC_VIDEO);
    EXPECT_EQ(u.Selection(IDC_VIDEO), (platform::TextSelection{2, 2}));
    u.Press(VK_UP);
    EXPECT_EQ(u.Selection(IDC_VIDEO), (platform::TextSelection{1, 1}));
    u.Press(VK_DOWN, platform::kModShift);
    EXPECT_EQ(u.Selection(IDC_VIDEO), (platform::TextSelection{1, 2}));
  });
}

// A paste is rejected as the same text typed is: the focus ends in the
// offending edit, not in the edit pasted into.
TEST_F(MainWindow, APastedTextIsRejectedAsTheSameTextTyped) {
  // Holds what the user sees after one input. The defaulted comparison lets the typed and the
  // pasted run be compared as a whole.
  struct Seen {
    int focus = 0;
    platform::TextSelection size_selection;
    std::string size_text;
    std::string seconds_text;
    bool operator==(const Seen&) const = default;
  };
  const auto run = [&](bool paste) {
    std::vector<Seen> seen;
    const auto input = [&](User& u, int id, const char* text) {
      u.Focus(id);
      // Selects the old text first, so that typing and pasting both replace it instead of adding
      // to it.
      u.Press('A', platform::kModControl);
      if (paste) {
        platform::StateDesktop().clipboard = text;
        u.Press('V', platform::kModControl);
      } else {
        u.Type(id, text);
      }
      seen.push_back(
          {u.FocusId(), u.Selection(IDC_SIZE_KB), u.Text(IDC_SIZE_KB), u.Text(IDC_SECONDS)});
    };
    host_.ClearMessageBoxes();
    host_.QueueAnswer(platform::IDOK);
    host_.QueueAnswer(platform::IDOK);
    Run(kPlan, [&](User& u, CMainDlg&) {
      input(u, IDC_SIZE_KB, "x");
      // The digit is valid in itself, but the KByte edit still holds "x", so the reading fails
      // there and the focus goes back to it. That is why two answers are queued.
      input(u, IDC_SECONDS, "1");
    });
    EXPECT_EQ(RejectedReadings(), 2);
    return seen;
  };
  const std::vector<Seen> typed = run(false);
  const std::vector<Seen> pasted = run(true);
  ASSERT_EQ(typed.size(), 2U);
  EXPECT_EQ(typed[0], (Seen{IDC_SIZE_KB, {0, 1}, "x", "6800"}));
  EXPECT_EQ(typed[1].focus, IDC_SIZE_KB);
  EXPECT_EQ(pasted, typed);
}

TEST_F(MainWindow, CheckBoxEnablesThePercentEdit) {
  Run(kPlan, [](User& u, CMainDlg& dlg) {
    u.Click(IDC_HOSEI);
    EXPECT_FALSE(u.Enabled(IDC_PER));
    EXPECT_FALSE(u.Enabled(IDC_PER_LABEL));
    EXPECT_EQ(dlg.m_nHosei, 0);
    u.Click(IDC_HOSEI);
    EXPECT_TRUE(u.Enabled(IDC_PER));
    EXPECT_EQ(dlg.m_nHosei, 1);
  });
}

TEST_F(MainWindow, CalculatePlansFromTheListsAndTyping) {
  Run(ui::DefaultSavedValues(), [&](User& u, CMainDlg&) {
    u.Choose(IDC_SIZE_MB, "4700");
    u.Choose(IDC_AUDIO, "448");
    u.Clear(IDC_MINUTES);
    u.Type(IDC_MINUTES, "120");
    EXPECT_EQ(u.Text(IDC_SECONDS), "7200");
    EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("2時間0分0秒"));
    u.Click(IDC_CALC);
    // The total is 4697 + 448 = 5145. With the box checked the result below is 4547, which fits a
    // total of 5145 / 1.03, about 4995, less the audio: the percentage bears on the whole rate,
    // not on the video alone.
    EXPECT_EQ(u.Text(IDC_VIDEO), "4697");
    u.Click(IDC_HOSEI);
    host_.QueueAnswer(platform::IDOK);
    u.Click(IDC_CALC);
    EXPECT_EQ(u.Text(IDC_VIDEO), "4697") << "no zero left: rejected";
    // The first result makes all four figures non-zero, so one has to be zeroed again before
    // another calculation is accepted.
    u.Click(IDC_CLEAR_VIDEO);
    u.Click(IDC_CALC);
    EXPECT_EQ(u.Text(IDC_VIDEO), "4547");
    // Enter on the focused button would press it again; from an edit it is OK.
    u.Focus(IDC_VIDEO);
    u.Press(platform::VK_RETURN);
  });
  EXPECT_EQ(app_.m_nVideo, 4547);
  EXPECT_EQ(app_.m_nAudio, 448);
  EXPECT_EQ(app_.m_nTime, 7200);
  EXPECT_EQ(app_.m_nSize, 4700000);
  EXPECT_EQ(app_.m_nHosei, 1);
}

TEST_F(MainWindow, CalculateFillsTimeAudioAndSize) {
  Run(ui::SavedValuesWith({{"Video", 5000}, {"Audio", 448}, {"Size", 4700000}}),
      [](User& u, CMainDlg&) {
        u.Click(IDC_CALC);
        EXPECT_EQ(u.Text(IDC_SECONDS), "6800");
        EXPECT_EQ(u.Text(IDC_MINUTES), "113");
        EXPECT_EQ(u.Text(IDC_TIME_TEXT), J("1時間53分20秒"));
      });
  Run(ui::SavedValuesWith({{"Video", 4500}, {"Time", 7200}, {"Size", 4700000}}),
      [](User& u, CMainDlg& dlg) {
        u.Click(IDC_CALC);
        // The same size and time again give a total of 5145, so the audio is what the video
        // leaves: 5145 - 4500 = 645.
        EXPECT_EQ(u.Text(IDC_AUDIO), "645");
        EXPECT_EQ(dlg.m_nAudio, 645);
      });
  Run(ui::SavedValuesWith({{"Video", 5000}, {"Audio", 448}, {"Time", 7200}, {"Hosei", 1}}),
      [](User& u, CMainDlg&) {
        u.Click(IDC_CALC);
        EXPECT_EQ(u.Text(IDC_SIZE_KB), "5125374");
        EXPECT_EQ(u.Text(IDC_SIZE_MB), "5125");
      });
  // Letters in the audio field read as 0: the audio is the missing figure.
  Run(ui::SavedValuesWith({{"Video", 4500}, {"Audio", 448}, {"Time", 7200}, {"Size", 4700000}}),
      [](User& u, CMainDlg&) {
        u.SetText(IDC_AUDIO, "abc");
        u.Click(IDC_CALC);
        EXPECT_EQ(u.Text(IDC_AUDIO), "645");
      });
}

TEST_F(MainWindow, CalculateRejectsAnythingButOneZero) {
  host_.QueueAnswer(platform::IDOK);
  // Video and Time are both 0, one zero too many. The controls are read before the zeros are
  // counted, so the typed 256 reaches the field although the calculation is refused.
  Run(ui::SavedValuesWith({{"Audio", 448}, {"Size", 4700000}, {"Hosei", 1}}),
      [](User& u, CMainDlg& dlg) {
        u.SetText(IDC_AUDIO, "256");
        u.SetText(IDC_PER, "9");
        u.Click(IDC_CALC);
        EXPECT_EQ(dlg.m_nAudio, 256);
        EXPECT_EQ(u.Text(IDC_VIDEO), "0");
        EXPECT_EQ(u.Text(IDC_SECONDS), "0");
        EXPECT_EQ(u.Text(IDC_PER), "9") << "read, and written back";
      });
  ASSERT_EQ(host_.MessageBoxes().size(), 1U);
  const auto& box = host_.MessageBoxes()[0];
  EXPECT_EQ(box.text, J("Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい"));
  EXPECT_EQ(box.caption, "Vellumbrix");
  EXPECT_EQ(box.type, platform::MB_OK);
  EXPECT_TRUE(box.owner_was_disabled);
}

TEST_F(MainWindow, EnterReadsAndClosesOnlyWhenEveryTextIsANumber) {
  EXPECT_EQ(Run(kPlan,
                [](User& u, CMainDlg&) {
                  u.SetText(IDC_VIDEO, "6000");
                  u.SetText(IDC_PER, "5");
                  u.Press(platform::VK_RETURN);
                }),
            platform::IDOK);
  EXPECT_EQ(app_.m_nVideo, 6000);
  EXPECT_EQ(app_.m_nPer, 5);

  host_.QueueAnswer(platform::IDOK);
  EXPECT_EQ(Run(kPlan,
                [](User& u, CMainDlg& dlg) {
                  u.SetText(IDC_VIDEO, "6000");
                  // An empty percent edit fails the reading on Enter, though emptying an edit
                  // while typing is tolerated. The window stays open, and the IDCANCEL comes from
                  // the Escape that Run adds.
                  u.Clear(IDC_PER);
                  u.Press(platform::VK_RETURN);
                  EXPECT_TRUE(dlg.ContinueModal()) << "stays open";
                  EXPECT_EQ(u.FocusId(), IDC_PER);
                }),
            platform::IDCANCEL);
  EXPECT_EQ(RejectedReadings(), 1);
  EXPECT_EQ(app_.m_nVideo, 6000) << "read before the failing binding";
}

TEST_F(MainWindow, EscapeAndCloseKeepOnlyWhatWasTakenIn) {
  for (const bool close_box : {false, true}) {
    const auto result = Run(kPlan, [&](User& u, CMainDlg&) {
      // Never read by any handler, so both ways of closing drop it and hand back the 5000 the
      // window opened with.
      u.SetText(IDC_VIDEO, "6000");
      if (close_box) {
        u.SystemCommand(platform::SC_CLOSE);
      } else {
        u.Press(platform::VK_ESCAPE);
      }
    });
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_EQ(app_.m_nVideo, 5000);
    EXPECT_EQ(app_.m_nTime, 6800);
  }
}

TEST_F(MainWindow, SystemMenuOpensTheAboutBox) {
  Run(kPlan, [&](User& u, CMainDlg& dlg) {
    // Queued before the menu key, because the box runs its own modal loop inside SystemMenuKey,
    // which returns only after the box has closed.
    host_.QueueUser([](platform::CDialog& about) {
      User box(about);
      EXPECT_EQ(box.Caption(), J("Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"));
      EXPECT_EQ(box.FocusId(), platform::IDOK);
      box.Press(platform::VK_ESCAPE);
    });
    const auto& menu = dlg.m_hWnd->SystemMenu();
    ASSERT_GE(menu.size(), 2U);
    EXPECT_EQ(menu[menu.size() - 2].flags & platform::MF_SEPARATOR, platform::MF_SEPARATOR);
    EXPECT_EQ(menu.back().text, J("Vellumbrix のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    EXPECT_EQ(menu.back().id, ui::IDM_ABOUT);
    // The key is the letter marked by & in the entry's text, given in lower case to show that case
    // does not matter.
    ASSERT_TRUE(u.SystemMenuKey('a'));
    EXPECT_EQ(u.Text(IDC_VIDEO), "5000");
    EXPECT_TRUE(dlg.ContinueModal());
  });
  EXPECT_EQ(host_.ModalRuns(), (std::vector<int>{IDD_MAIN, IDD_ABOUT}));
}

}  // namespace
