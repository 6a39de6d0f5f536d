// The headless host: user steps taken in queue order across nested runs, a
// run or a box that cannot go on reported instead of hanging, and the record
// of every message box.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin.h"

namespace {

using namespace platform;  // NOLINT: the tests speak the framework's vocabulary

// Both ids reappear below as literals, in "outer 700", "inner 701" and the run list {700, 701}, so
// changing one means changing those too.
constexpr UINT kOuter = 700;
constexpr UINT kInner = 701;

DialogTemplate Template(UINT id) {
  DialogTemplate t;
  t.id = id;
  t.caption = "T" + std::to_string(id);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 80;
  t.cy = 40;
  ControlTemplate ok;
  ok.id = IDOK;
  ok.kind = ControlKind::kPushButton;
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.text = "OK";
  t.controls = {ok};
  return t;
}

// The members app and host are constructed before the constructor's body runs, so both exist by
// the time the resources are installed.
class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessTest() {
    auto set = std::make_shared<ResourceSet>();
    set->AddDialog(Template(kOuter));
    set->AddDialog(Template(kInner));
    InstallResources(set);
    // A box opened with a null caption takes this name, which the box test expects as "Host".
    app.m_pszAppName = "Host";
  }
  CWinApp app;
  HeadlessHost host;
};

TEST_F(HeadlessTest, StepsAreTakenInQueueOrderAcrossNestedRuns) {
  std::vector<std::string> seen;
  CDialog outer(kOuter);
  // This step stays on the stack while inner.DoModal() runs, so the nested run takes the next
  // queued step, not the outer one.
  host.QueueUser([&](CDialog& dialog) {
    seen.push_back("outer " + std::to_string(dialog.TemplateId()));
    CDialog inner(kInner, &outer);
    EXPECT_EQ(inner.DoModal(), IDCANCEL);
  });
  host.QueueUser([&](CDialog& dialog) {
    seen.push_back("inner " + std::to_string(dialog.TemplateId()));
    // Escape ends the inner run with IDCANCEL; only then does the first step return and the outer
    // run reach the third.
    EXPECT_TRUE(User(dialog).Press(VK_ESCAPE));
  });
  host.QueueUser([&](CDialog& dialog) {
    seen.push_back("outer again " + std::to_string(dialog.TemplateId()));
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer 700", "inner 701", "outer again 700"}));
  // Runs are listed in the order they start: 700 comes first although 701 ends first.
  EXPECT_EQ(host.ModalRuns(), (std::vector<int>{700, 701}));
  EXPECT_EQ(host.PendingUserSteps(), 0U);
}

TEST_F(HeadlessTest, ARunWithNoStepLeftFailsAndTheWindowsGo) {
  CDialog dialog(kOuter);
  EXPECT_THROW(dialog.DoModal(), HeadlessHostError);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(HeadlessTest, BoxesAreRecordedAndAnsweredOnlyWithTheirOwnButtons) {
  CDialog dialog(kOuter);
  ASSERT_TRUE(dialog.Create());
  ShowWindow(dialog.m_hWnd, SW_SHOW);
  // The callback runs while the box is open, the only time the disabled owner can be observed; its
  // return value is the answer.
  host.QueueAnswer([&](const MessageBoxRecord& box) {
    EXPECT_FALSE(dialog.IsWindowEnabled());  // the owner takes no input meanwhile
    EXPECT_EQ(box.owner, dialog.m_hWnd);
    return IDNO;
  });
  EXPECT_EQ(dialog.MessageBox("Sure?", nullptr, MB_YESNO), IDNO);
  EXPECT_TRUE(dialog.IsWindowEnabled());

  host.QueueAnswer(IDYES);  // not a button of an OK box
  EXPECT_THROW(dialog.MessageBox("Done"), HeadlessHostError);
  EXPECT_THROW(dialog.MessageBox("Unanswered"), HeadlessHostError);
  // The owner must get its input back even when MessageBox leaves by an exception.
  EXPECT_TRUE(dialog.IsWindowEnabled());

  // Boxes that threw are recorded too: one answered plus two failed makes 3.
  ASSERT_EQ(host.MessageBoxes().size(), 3U);
  const MessageBoxRecord& first = host.MessageBoxes()[0];
  EXPECT_EQ(first.text, "Sure?");
  EXPECT_EQ(first.caption, "Host");
  EXPECT_EQ(first.owner_id, static_cast<int>(kOuter));
  EXPECT_TRUE(first.owner_was_disabled);
  EXPECT_EQ(first.answer, IDNO);
}

}  // namespace
