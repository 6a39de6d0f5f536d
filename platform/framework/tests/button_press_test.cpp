// The left mouse button on a push button or check box: the press that shows
// it pushed and holds the mouse, the moves that follow it in and out, and
// the release that clicks only inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace fixture {
namespace {

// The buttons' pushed looks as the observers hear of them.
class PushedLog : public ViewObserver {
 public:
  PushedLog() { AddViewObserver(this); }
  PushedLog(const PushedLog&) = delete;
  PushedLog& operator=(const PushedLog&) = delete;
  ~PushedLog() override { RemoveViewObserver(this); }

  void OnPushedChanged(HWND button) override {
    lines.push_back(std::to_string(button->Id()) + (button->IsPushed() ? " pushed" : " up"));
  }
  std::vector<std::string> lines;
};

class ButtonPressTest : public DialogTest {
 protected:
  void SetUp() override {
    Open(dlg);
    ASSERT_TRUE(Use().Focus(IDC_SECOND));
  }

  [[nodiscard]] User Use() const { return User(dlg); }
  [[nodiscard]] int Clicks(int id) const {
    int clicks = 0;
    for (const auto& [from, code] : dlg.arrived) {
      clicks += from == id && code == BN_CLICKED ? 1 : 0;
    }
    return clicks;
  }

  CSampleDlg dlg;
};

enum class Step { kDown, kIn, kOut, kUpIn, kUpOut };

struct Sequence {
  const char* name;
  std::vector<Step> steps;
  std::vector<bool> taken;   // what each step returned
  std::vector<bool> pushed;  // the button's look after each step
  bool clicked;
};

TEST_F(ButtonPressTest, AButtonClicksOnlyWhenReleasedInsideIt) {
  const Sequence sequences[] = {
      {"pressed and released", {Step::kDown, Step::kUpIn}, {true, true}, {true, false}, true},
      {"released outside", {Step::kDown, Step::kUpOut}, {true, false}, {true, false}, false},
      {"out and back in",
       {Step::kDown, Step::kOut, Step::kIn, Step::kUpIn},
       {true, true, true, true},
       {true, false, true, false},
       true},
      {"out and released there",
       {Step::kDown, Step::kOut, Step::kUpOut},
       {true, true, false},
       {true, false, false},
       false},
      {"moved out, released back inside",
       {Step::kDown, Step::kOut, Step::kUpIn},
       {true, true, true},
       {true, false, false},
       true},
      {"no press first", {Step::kIn, Step::kUpIn}, {false, false}, {false, false}, false},
      {"released twice",
       {Step::kDown, Step::kUpIn, Step::kUpIn},
       {true, true, false},
       {true, false, false},
       true},
  };
  for (const int id : {IDC_GO, IDC_FLAG}) {
    for (const Sequence& s : sequences) {
      SCOPED_TRACE(std::to_string(id) + ": " + s.name);
      ASSERT_TRUE(Use().Focus(IDC_SECOND));
      dlg.arrived.clear();
      const int check = Use().Check(IDC_FLAG);
      for (std::size_t n = 0; n < s.steps.size(); ++n) {
        SCOPED_TRACE(n);
        bool taken = false;
        switch (s.steps[n]) {
          case Step::kDown:
            taken = Use().ButtonDown(id);
            break;
          case Step::kIn:
          case Step::kOut:
            taken = Use().ButtonMove(id, s.steps[n] == Step::kIn);
            break;
          case Step::kUpIn:
          case Step::kUpOut:
            taken = Use().ButtonUp(id, s.steps[n] == Step::kUpIn);
            break;
        }
        EXPECT_EQ(taken, s.taken[n]);
        EXPECT_EQ(Use().Control(id)->IsPushed(), s.pushed[n]);
      }
      EXPECT_EQ(Clicks(id), s.clicked ? 1 : 0);
      EXPECT_EQ(dlg.m_hWnd->HeldButton(), nullptr);
      // The focus moves with the click only: a press alone leaves it.
      EXPECT_EQ(Use().FocusId(), s.clicked ? id : IDC_SECOND);
      if (id == IDC_FLAG) {
        EXPECT_EQ(Use().Check(IDC_FLAG), s.clicked ? 1 - check : check);
      }
    }
  }
}

TEST_F(ButtonPressTest, OnlyAButtonThatTakesInputIsPressedAndTheLookIsTold) {
  PushedLog log;
  // Not buttons, or not taking input now.
  EXPECT_FALSE(Use().ButtonDown(IDC_SECOND));
  EXPECT_FALSE(Use().ButtonDown(IDC_LABEL));
  dlg.GetDlgItem(IDC_GO)->EnableWindow(FALSE);
  EXPECT_FALSE(Use().ButtonDown(IDC_GO));
  dlg.GetDlgItem(IDC_GO)->EnableWindow(TRUE);
  dlg.EnableWindow(FALSE);  // a modal child is open
  EXPECT_FALSE(Use().ButtonDown(IDC_GO));
  dlg.EnableWindow(TRUE);
  EXPECT_FALSE(UserButtonDown(dlg.m_hWnd));
  EXPECT_TRUE(log.lines.empty());

  // A press on a second button takes the mouse from the first.
  ASSERT_TRUE(Use().ButtonDown(IDC_GO));
  ASSERT_TRUE(Use().ButtonDown(IDC_FLAG));
  EXPECT_FALSE(Use().ButtonUp(IDC_GO, true));
  EXPECT_TRUE(Use().ButtonUp(IDC_FLAG, true));
  EXPECT_EQ(Clicks(IDC_GO), 0);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"2004 pushed", "2004 up", "2005 pushed", "2005 up"}));

  // Disabled while held: the release inside lets go and clicks nothing.
  log.lines.clear();
  ASSERT_TRUE(Use().ButtonDown(IDC_GO));
  dlg.GetDlgItem(IDC_GO)->EnableWindow(FALSE);
  EXPECT_FALSE(Use().ButtonUp(IDC_GO, true));
  EXPECT_FALSE(Use().Control(IDC_GO)->IsPushed());
  EXPECT_EQ(dlg.m_hWnd->HeldButton(), nullptr);
  EXPECT_EQ(Clicks(IDC_GO), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"2004 pushed", "2004 up"}));
}

TEST_F(ButtonPressTest, TheUsersClickIsAPressAndAReleaseInside) {
  PushedLog log;
  ASSERT_TRUE(Use().Click(IDC_GO));
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"go"}));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"2004 pushed", "2004 up"}));
  EXPECT_EQ(Use().FocusId(), IDC_GO);
  // A field's click is its focus, and pushes nothing.
  log.lines.clear();
  ASSERT_TRUE(Use().Click(IDC_FIRST));
  EXPECT_EQ(Use().FocusId(), IDC_FIRST);
  EXPECT_TRUE(log.lines.empty());
  dlg.GetDlgItem(IDC_FLAG)->EnableWindow(FALSE);
  EXPECT_FALSE(Use().Click(IDC_FLAG));
}

}  // namespace
}  // namespace fixture
