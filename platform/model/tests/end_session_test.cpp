// The session's end in the window model alone: which dialog's open list is
// closed and how, what the steps leave alone, and which dialogs the end at
// the process's exit reaches. Nothing of the framework is linked here.
#include "platform/end_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_template.h"
#include "platform/model_state.h"
#include "platform/resources.h"
#include "platform/view.h"
#include "platform/win32.h"

namespace {

using namespace platform;  // NOLINT: the tests speak the platform's vocabulary
using platform::testing::Control;

constexpr int kCombo = 12;
constexpr int kButton = 13;

DialogTemplate Template() {
  DialogTemplate t;
  t.id = 520;
  t.caption = "Lists";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 100;
  t.cy = 60;
  t.controls = {Control(kCombo, ControlKind::kComboBox, CBS_DROPDOWN | WS_TABSTOP),
                Control(kButton, ControlKind::kPushButton, BS_PUSHBUTTON | WS_TABSTOP, "Go")};
  return t;
}

// Every system command and list notification a dialog got, in order.
std::vector<WPARAM>* g_seen = nullptr;

LRESULT Recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SYSCOMMAND || (message == WM_COMMAND && LOWORD(wparam) == kCombo)) {
    g_seen->push_back(message == WM_SYSCOMMAND ? wparam : HIWORD(wparam));
    return message == WM_SYSCOMMAND ? 0 : DefWindowProc(window, message, wparam, lparam);
  }
  return DefWindowProc(window, message, wparam, lparam);
}

// Nothing of the view's own is open.
struct NothingOnScreen final : SessionEndView {
  bool CloseMenu() override { return false; }
  bool AnswerMessageBoxes() override { return false; }
};

class EndSessionModel : public ::testing::Test {
 protected:
  EndSessionModel() { g_seen = &seen; }
  ~EndSessionModel() override { g_seen = nullptr; }

  HWND Shown(DialogRun run) {
    HWND dialog = CreateDialogIndirectParam(Template(), nullptr, &Recorder, 0, run);
    SendMessage(GetDlgItem(dialog, kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
    SendMessage(GetDlgItem(dialog, kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
    ShowWindow(dialog, SW_SHOW);
    return dialog;
  }

  ModelState state;
  std::vector<WPARAM> seen;
  NothingOnScreen screen;
};

TEST_F(EndSessionModel, TheOpenListOfAnyDialogClosesBeforeTheRunningDialogIsAsked) {
  HWND running = Shown(DialogRun::kModal);
  HWND other = Shown(DialogRun::kModeless);  // shown last, with the list open
  HWND combo = GetDlgItem(other, kCombo);
  ASSERT_TRUE(UserShowDropDown(combo, true));
  ASSERT_TRUE(combo->IsDroppedDown());
  seen.clear();

  EXPECT_EQ(UserEndSessionStep(screen, running), SessionEndStep::kListClosed);
  EXPECT_FALSE(combo->IsDroppedDown());
  // Its Escape: the choice is cancelled, and no system command reached
  // either dialog yet.
  EXPECT_EQ(seen, (std::vector<WPARAM>{CBN_SELENDCANCEL, CBN_CLOSEUP}));

  seen.clear();
  EXPECT_EQ(UserEndSessionStep(screen, running), SessionEndStep::kDialogClosed);
  EXPECT_EQ(seen, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_EQ(UserEndSessionStep(screen, nullptr), SessionEndStep::kNothingOpen);
}

TEST_F(EndSessionModel, AtTheProcesssEndOnlyDialogsStillInTheirRunsGetTheCloseBox) {
  HWND modeless = Shown(DialogRun::kModeless);
  HWND running = Shown(DialogRun::kModal);
  seen.clear();
  // The procedure ignores SC_CLOSE here, so the run goes on: not all ended.
  EXPECT_FALSE(UserEndSessionAtExit({running, modeless}));
  EXPECT_EQ(seen, std::vector<WPARAM>{SC_CLOSE}) << "only the running dialog is asked";
  EXPECT_TRUE(running->InModalRun());

  EndDialog(running, IDCANCEL);
  seen.clear();
  EXPECT_TRUE(UserEndSessionAtExit({running, modeless}));
  EXPECT_TRUE(seen.empty()) << "a run that has ended is not asked again";
  DestroyWindow(running);
  EXPECT_TRUE(UserEndSessionAtExit({running}));
}

}  // namespace
