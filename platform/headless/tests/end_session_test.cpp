// The session's end as the model's user action, driven as the Qt view
// drives it but without a display: what is open closes innermost first
// (popup menus, open lists, message boxes, then the running dialogs by
// their close box), each DoModal ends by the cancel path, and at the
// process's end the runs end without their loops.
#include "platform/end_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "platform/headless.h"

namespace {

using namespace platform;  // NOLINT: the tests speak the framework's vocabulary

constexpr UINT kOuter = 710;
constexpr UINT kInner = 711;
constexpr UINT kBare = 712;  // no system menu, so no close box
constexpr int kList = 20;

DialogTemplate Template(UINT id, DWORD style) {
  DialogTemplate t;
  t.id = id;
  t.caption = "T" + std::to_string(id);
  t.style = WS_POPUP | WS_CAPTION | style;
  t.cx = 120;
  t.cy = 60;
  ControlTemplate list;
  list.id = kList;
  list.kind = ControlKind::kComboBox;
  list.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN;
  list.cx = 60;
  list.cy = 60;
  ControlTemplate ok;
  ok.id = IDOK;
  ok.kind = ControlKind::kPushButton;
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.text = "OK";
  ok.cx = 40;
  ok.cy = 14;
  t.controls = {list, ok};
  return t;
}

// The view's part: popup menus and message boxes it has open, counted, and
// everything the session's end closed, in order, into one journal shared
// with the dialogs.
struct Screen final : SessionEndView {
  explicit Screen(std::vector<std::string>& into) : journal(into) {}
  bool CloseMenu() override {
    if (menus == 0) {
      return false;
    }
    --menus;
    journal.push_back("menu");
    return true;
  }
  bool AnswerMessageBoxes() override {
    if (boxes == 0) {
      return false;
    }
    boxes = 0;
    journal.push_back("boxes");
    return true;
  }
  std::vector<std::string>& journal;
  int menus = 0;
  int boxes = 0;
};

// A dialog that writes its cancel path into the journal; `keep_open` makes
// the cancel path leave the window open.
class Dialog : public CDialog {
 public:
  Dialog(UINT id, std::vector<std::string>& journal, CWnd* parent = nullptr)
      : CDialog(id, parent), journal_(journal) {}
  void OnCancel() override {
    journal_.push_back("cancel " + std::to_string(TemplateId()));
    if (!keep_open) {
      CDialog::OnCancel();
    }
  }
  bool keep_open = false;

 private:
  std::vector<std::string>& journal_;
};

class EndSessionTest : public ::testing::Test {
 protected:
  EndSessionTest() {
    auto set = std::make_shared<ResourceSet>();
    set->AddDialog(Template(kOuter, WS_SYSMENU));
    set->AddDialog(Template(kInner, WS_SYSMENU));
    set->AddDialog(Template(kBare, 0));
    for (const UINT id : {kOuter, kInner, kBare}) {
      set->AddDialogInit(id, {{kList, CB_ADDSTRING, "alpha"}, {kList, CB_ADDSTRING, "beta"}});
    }
    InstallResources(set);
    app.m_pszAppName = "Host";
  }

  // Steps until the model says what the view would wait on, as the view's
  // queued steps do; the steps' results in order.
  static std::vector<SessionEndStep> StepUntilWaiting(Screen& screen, HWND innermost) {
    std::vector<SessionEndStep> steps;
    for (;;) {
      steps.push_back(UserEndSessionStep(screen, innermost));
      if (steps.back() != SessionEndStep::kMenuClosed &&
          steps.back() != SessionEndStep::kListClosed) {
        return steps;
      }
    }
  }

  CWinApp app;
  HeadlessHost host;
  std::vector<std::string> journal;
};

TEST_F(EndSessionTest, MenusThenListsThenBoxesThenTheDialogByItsCloseBox) {
  Dialog dialog(kOuter, journal);
  Screen screen(journal);
  std::string field_after;
  std::vector<SessionEndStep> first;
  std::vector<SessionEndStep> second;
  host.QueueUser([&](CDialog& running) {
    User user(running);
    // The list opened on "beta" and the user went down to "alpha": closed
    // by its Escape, the field is what it was when it opened.
    ASSERT_TRUE(user.Choose(kList, "beta"));
    ASSERT_TRUE(user.Press(VK_F4));
    ASSERT_TRUE(user.Press(VK_UP));
    ASSERT_TRUE(user.Control(kList)->IsDroppedDown());
    screen.menus = 1;
    screen.boxes = 1;
    first = StepUntilWaiting(screen, running.m_hWnd);
    field_after = user.Text(kList);
    EXPECT_FALSE(user.Control(kList)->IsDroppedDown());
    EXPECT_TRUE(running.ContinueModal()) << "the boxes' loops return before the dialog closes";
    // The boxes have returned: the next step closes the dialog.
    second = StepUntilWaiting(screen, running.m_hWnd);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(first,
            (std::vector<SessionEndStep>{SessionEndStep::kMenuClosed, SessionEndStep::kListClosed,
                                         SessionEndStep::kBoxesAnswered}));
  EXPECT_EQ(second, std::vector<SessionEndStep>{SessionEndStep::kDialogClosed});
  EXPECT_EQ(field_after, "beta");
  EXPECT_EQ(journal, (std::vector<std::string>{"menu", "boxes", "cancel 710"}));
  // Nothing is left: the session's end is over.
  EXPECT_EQ(UserEndSessionStep(screen, nullptr), SessionEndStep::kNothingOpen);
}

TEST_F(EndSessionTest, NestedRunsEndInnermostFirstEachByItsCancelPath) {
  Dialog outer(kOuter, journal);
  Screen screen(journal);
  INT_PTR inner_result = 0;
  host.QueueUser([&](CDialog&) {
    Dialog inner(kInner, journal, &outer);
    inner_result = inner.DoModal();
    journal.push_back("inner returned");
  });
  host.QueueUser([&](CDialog& running) {
    EXPECT_EQ(running.TemplateId(), kInner);
    EXPECT_EQ(UserEndSessionStep(screen, running.m_hWnd), SessionEndStep::kDialogClosed);
  });
  host.QueueUser([&](CDialog& running) {
    EXPECT_EQ(running.TemplateId(), kOuter);
    EXPECT_NE(IsWindowEnabled(running.m_hWnd), FALSE) << "the inner DoModal gave its input back";
    EXPECT_EQ(UserEndSessionStep(screen, running.m_hWnd), SessionEndStep::kDialogClosed);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(inner_result, IDCANCEL);
  EXPECT_EQ(journal, (std::vector<std::string>{"cancel 711", "inner returned", "cancel 710"}));
}

TEST_F(EndSessionTest, ADialogThatStaysOpenOrHasNoCloseBoxIsLeftToTheView) {
  Screen screen(journal);
  {
    // Its cancel path keeps the window: the close box was taken, the run
    // goes on, and the user can still end it.
    Dialog stays(kOuter, journal);
    stays.keep_open = true;
    host.QueueUser([&](CDialog& running) {
      EXPECT_EQ(UserEndSessionStep(screen, running.m_hWnd), SessionEndStep::kDialogClosed);
      EXPECT_TRUE(running.ContinueModal());
      running.EndDialog(IDOK);
    });
    EXPECT_EQ(stays.DoModal(), IDOK);
  }
  {
    // No close box: nothing reaches the dialog, and its run is the view's
    // to end.
    Dialog bare(kBare, journal);
    host.QueueUser([&](CDialog& running) {
      EXPECT_EQ(UserEndSessionStep(screen, running.m_hWnd), SessionEndStep::kNoCloseBox);
      EXPECT_TRUE(running.ContinueModal());
      running.EndDialog(IDABORT);
    });
    EXPECT_EQ(bare.DoModal(), IDABORT);
  }
  EXPECT_EQ(journal, std::vector<std::string>{"cancel 710"});
}

TEST_F(EndSessionTest, AtTheProcesssEndEveryRunEndsWithoutItsLoopInnermostFirst) {
  const struct {
    const char* name;
    bool inner_stays;
    bool all;
    std::vector<std::string> journal;
    bool outer_enabled;
    bool outer_runs;
  } cases[] = {
      {"both end", false, true, {"cancel 711", "cancel 710"}, true, false},
      // The inner one keeps its window: its owner stays disabled, and a
      // disabled dialog takes no close box.
      {"the inner stays", true, false, {"cancel 711"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    Dialog outer(kOuter, journal);
    bool all = false;
    bool outer_enabled = false;
    bool inner_running = true;
    bool outer_running = true;
    host.QueueUser([&](CDialog&) {
      Dialog inner(kInner, journal, &outer);
      inner.keep_open = c.inner_stays;
      host.QueueUser([&](CDialog& running) {
        all = UserEndSessionAtExit({running.m_hWnd, outer.m_hWnd});
        outer_enabled = IsWindowEnabled(outer.m_hWnd) != FALSE;
        inner_running = running.ContinueModal() != FALSE;
        outer_running = outer.ContinueModal() != FALSE;
        // What follows is the test's, not the session's end.
        running.EndDialog(IDOK);
        if (outer.ContinueModal()) {
          outer.EndDialog(IDOK);
        }
      });
      inner.DoModal();
    });
    outer.DoModal();
    EXPECT_EQ(all, c.all);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(outer_enabled, c.outer_enabled);
    EXPECT_EQ(inner_running, c.inner_stays);
    EXPECT_EQ(outer_running, c.outer_runs);
  }
  // A run that has ended or a dialog that is gone asks for nothing.
  EXPECT_TRUE(UserEndSessionAtExit({}));
}

}  // namespace
