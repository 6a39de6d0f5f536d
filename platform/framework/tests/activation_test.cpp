// The window system's events on a dialog: activation and deactivation with
// the dialog manager's keeping of the focus, minimising and restoring, the
// system menu asked for from the keyboard or by a right-click, and the move
// that SC_MOVE asks the window system for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace fixture {
namespace {

// What the model asked the view for, as lines.
class Requests : public ViewObserver {
 public:
  Requests() { AddViewObserver(this); }
  Requests(const Requests&) = delete;
  Requests& operator=(const Requests&) = delete;
  ~Requests() override { RemoveViewObserver(this); }

  std::vector<std::string> lines;
  void OnSystemMenuRequested(HWND dialog, LPARAM where) override {
    lines.push_back("system menu of " + dialog->Text() + " at " + std::to_string(where));
  }
  void OnMoveRequested(HWND dialog) override { lines.push_back("move " + dialog->Text()); }
};

// The sample dialog opened, with its focus on the second edit and a caret
// in it.
class ActivationTest : public DialogTest {
 protected:
  void SetUp() override {
    Open(dlg);
    ASSERT_TRUE(Use().SetText(IDC_SECOND, "10"));
    ASSERT_TRUE(Use().Focus(IDC_SECOND, 1));
  }

  [[nodiscard]] User Use() const { return User(dlg); }

  CSampleDlg dlg;
};

TEST_F(ActivationTest, DeactivationRemembersTheFocusAndActivationGivesItBack) {
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
  EXPECT_TRUE(dlg.m_hWnd->IsInactive());
  EXPECT_EQ(Use().FocusId(), 0);  // an inactive window holds no focus
  EXPECT_EQ(dlg.m_hWnd->SavedFocus(), Use().Control(IDC_SECOND));

  ASSERT_TRUE(UserActivate(dlg.m_hWnd, true));
  EXPECT_FALSE(dlg.m_hWnd->IsInactive());
  EXPECT_EQ(Use().FocusId(), IDC_SECOND);
  // Given back as it was: the caret where it stood, nothing selected.
  EXPECT_EQ(Use().Selection(IDC_SECOND), (TextSelection{1, 1}));
  // Typing goes on where it stopped.
  ASSERT_TRUE(Use().Press(VK_END));
  ASSERT_TRUE(Use().Type(IDC_SECOND, "7"));
  EXPECT_EQ(Use().Text(IDC_SECOND), "107");
}

TEST_F(ActivationTest, MinimisingAndRestoringKeepTheFocusWhereItWas) {
  // The window manager minimises and restores, or the system menu does.
  for (const bool from_menu : {false, true}) {
    SCOPED_TRACE(from_menu ? "SC_MINIMIZE / SC_RESTORE" : "ViewSetIconic");
    if (from_menu) {
      SendMessage(dlg.m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else {
      ViewSetIconic(dlg.m_hWnd, true);
    }
    EXPECT_TRUE(dlg.m_hWnd->IsIconic());
    EXPECT_TRUE(dlg.m_hWnd->IsInactive());
    EXPECT_EQ(Use().FocusId(), 0);
    // Activated while still minimized (a click on its taskbar entry): the
    // focus waits for the restore.
    ASSERT_TRUE(UserActivate(dlg.m_hWnd, true));
    EXPECT_EQ(Use().FocusId(), 0);
    if (from_menu) {
      SendMessage(dlg.m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else {
      ViewSetIconic(dlg.m_hWnd, false);
    }
    EXPECT_FALSE(dlg.m_hWnd->IsIconic());
    EXPECT_FALSE(dlg.m_hWnd->IsInactive());
    EXPECT_EQ(Use().FocusId(), IDC_SECOND);
    EXPECT_EQ(Use().Selection(IDC_SECOND), (TextSelection{1, 1}));
  }
}

TEST_F(ActivationTest, InputAndSetFocusActivateADeactivatedDialog) {
  // A key: the remembered focus comes back first and takes it.
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
  ASSERT_TRUE(Use().Press(VK_END));
  EXPECT_FALSE(dlg.m_hWnd->IsInactive());
  ASSERT_TRUE(Use().Type(IDC_SECOND, "5"));
  EXPECT_EQ(Use().Text(IDC_SECOND), "105");

  // A click elsewhere: that control has the focus afterwards.
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
  ASSERT_TRUE(Use().Focus(IDC_FIRST));
  EXPECT_EQ(Use().FocusId(), IDC_FIRST);

  // The program's SetFocus while the dialog is inactive (after a message
  // box, say) wins over the focus remembered before.
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
  dlg.GetDlgItem(IDC_SPARE)->SetFocus();
  EXPECT_FALSE(dlg.m_hWnd->IsInactive());
  EXPECT_EQ(Use().FocusId(), IDC_SPARE);
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, true));  // the window system catches up
  EXPECT_EQ(Use().FocusId(), IDC_SPARE);
}

TEST_F(ActivationTest, DeactivationClosesAnOpenListAndForgetsWhatCannotTakeTheFocus) {
  ASSERT_TRUE(Use().Focus(IDC_LIST));
  ASSERT_TRUE(UserShowDropDown(Use().Control(IDC_LIST), true));
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
  EXPECT_FALSE(Use().Control(IDC_LIST)->IsDroppedDown());
  // Disabled meanwhile: nothing gets the focus back.
  dlg.GetDlgItem(IDC_LIST)->EnableWindow(FALSE);
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, true));
  EXPECT_EQ(Use().FocusId(), 0);
  // Tab starts again from the first control.
  ASSERT_TRUE(Use().Press(VK_TAB));
  EXPECT_EQ(Use().FocusId(), IDC_FIRST);
}

TEST_F(ActivationTest, AKeyReachingTheWindowActivatesADialogHeldInactive) {
  struct Case {
    const char* name;
    int focus;  // before the dialog is deactivated
    bool deactivate;
    bool disabled;  // while the key arrives (a modal child still open)
    int goes_to;    // the control the key goes to; 0: none
    bool inactive_after;
  };
  const Case cases[] = {
      {"active", IDC_SECOND, false, false, IDC_SECOND, false},
      {"held inactive", IDC_SECOND, true, false, IDC_SECOND, false},
      {"held inactive, focus on a button", IDC_GO, true, false, IDC_GO, false},
      {"disabled", IDC_SECOND, true, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Use().Focus(c.focus, 1));
    if (c.deactivate) {
      // Deactivated for a modal child; its closing enables the dialog, and
      // the activation the window system sent meanwhile was refused.
      ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
      dlg.EnableWindow(FALSE);
      EXPECT_FALSE(UserActivate(dlg.m_hWnd, true));
      dlg.EnableWindow(c.disabled ? FALSE : TRUE);
    }
    dlg.arrived.clear();
    HWND goes_to = UserKeyArrives(dlg.m_hWnd);
    EXPECT_EQ(goes_to, c.goes_to != 0 ? Use().Control(c.goes_to) : nullptr);
    EXPECT_EQ(dlg.m_hWnd->IsInactive(), c.inactive_after);
    if (c.goes_to == IDC_SECOND) {
      // The remembered caret with it, and typing goes on there.
      EXPECT_EQ(Use().Selection(IDC_SECOND), (TextSelection{1, 1}));
    }
    EXPECT_TRUE(dlg.arrived.empty());  // no command: the key itself is still to come
    dlg.EnableWindow(TRUE);
    ASSERT_TRUE(UserActivate(dlg.m_hWnd, true));
  }
  // Only a live dialog: not a control, not a window that has gone.
  EXPECT_EQ(UserKeyArrives(Use().Control(IDC_SECOND)), nullptr);
  CSampleDlg gone;
  Open(gone);
  HWND window = gone.m_hWnd;
  gone.DestroyWindow();
  EXPECT_EQ(UserKeyArrives(window), nullptr);
}

TEST_F(ActivationTest, ADisabledDialogIsNotActivated) {
  ASSERT_TRUE(UserActivate(dlg.m_hWnd, false));
  dlg.EnableWindow(FALSE);  // a modal child is open
  EXPECT_FALSE(UserActivate(dlg.m_hWnd, true));
  EXPECT_TRUE(dlg.m_hWnd->IsInactive());
  dlg.EnableWindow(TRUE);
  EXPECT_TRUE(UserActivate(dlg.m_hWnd, true));
  EXPECT_EQ(Use().FocusId(), IDC_SECOND);
}

TEST_F(ActivationTest, ShiftF10AndTheMenuKeyOpenTheSystemMenuWhenNoFieldHasTheFocus) {
  Requests requests;
  struct Case {
    int focus;
    UINT key;
    unsigned modifiers;
    bool menu;
  };
  const Case cases[] = {
      {IDC_GO, VK_F10, kModShift, true},      {IDC_GO, VK_APPS, 0, true},
      {IDC_FLAG, VK_APPS, 0, true},           {IDC_SECOND, VK_APPS, 0, false},
      {IDC_SECOND, VK_F10, kModShift, false}, {IDC_LIST, VK_APPS, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    requests.lines.clear();
    ASSERT_TRUE(Use().Focus(c.focus));
    ASSERT_TRUE(Use().Press(c.key, c.modifiers));
    if (c.menu) {
      EXPECT_EQ(requests.lines, (std::vector<std::string>{"system menu of Sample at -1"}));
    } else {
      // An edit or combo field keeps it for its own menu.
      EXPECT_TRUE(requests.lines.empty());
    }
    EXPECT_EQ(Use().FocusId(), c.focus);
  }
  // F10 alone and Ctrl+Shift+F10 are not the context-menu keys.
  requests.lines.clear();
  ASSERT_TRUE(Use().Focus(IDC_GO));
  EXPECT_FALSE(Use().Press(VK_F10));
  EXPECT_FALSE(Use().Press(VK_F10, kModShift | kModControl));
  EXPECT_TRUE(requests.lines.empty());
  // Alt+Space: the system menu as well (SC_KEYMENU), also from an edit.
  ASSERT_TRUE(Use().Focus(IDC_SECOND));
  ASSERT_TRUE(Use().Press(VK_SPACE, kModAlt));
  EXPECT_EQ(requests.lines, (std::vector<std::string>{"system menu of Sample at -1"}));
}

TEST_F(ActivationTest, ARightClickOnTheBackgroundOrAButtonOpensTheSystemMenuThere) {
  Requests requests;
  const LPARAM at = 40 | (30 << 16);
  ASSERT_TRUE(UserRightClick(dlg.m_hWnd, 40, 30));
  ASSERT_TRUE(UserRightClick(Use().Control(IDC_GO), 40, 30));
  ASSERT_TRUE(UserRightClick(Use().Control(IDC_SECOND), 40, 30));  // the edit's own
  const std::string line = "system menu of Sample at " + std::to_string(at);
  EXPECT_EQ(requests.lines, (std::vector<std::string>{line, line}));
  EXPECT_EQ(Use().FocusId(), IDC_SECOND);  // a right-click moves no focus
  // Nothing for a dialog that takes no input.
  dlg.EnableWindow(FALSE);
  EXPECT_FALSE(UserRightClick(dlg.m_hWnd, 40, 30));
  dlg.EnableWindow(TRUE);
}

TEST_F(ActivationTest, MoveAsksTheWindowSystemToMoveTheWindow) {
  Requests requests;
  ASSERT_TRUE(Use().SystemCommand(SC_MOVE));
  ASSERT_TRUE(Use().SystemMenuKey('m'));  // "移動(&M)"
  EXPECT_EQ(requests.lines, (std::vector<std::string>{"move Sample", "move Sample"}));
  EXPECT_EQ(Use().FocusId(), IDC_SECOND);
}

}  // namespace
}  // namespace fixture
