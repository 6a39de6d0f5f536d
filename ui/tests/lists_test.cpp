// The main window's two drop-down lists used from the keyboard, through the
// headless model: moving in an open list changes the figures as choosing
// does, Enter and Escape close only the list, and Escape puts the MByte
// figure back with the KByte figure following it.
#include <gtest/gtest.h>

#include <string>

#include "platform/afxwin.h"
#include "platform/headless.h"
#include "platform/view.h"
#include "ui/main_dlg.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

using platform::User;
using namespace ui;  // control identifiers

struct TestApp : platform::CWinApp, ui::CSavedValues {
  TestApp() : CWinApp("Vellumbrix") {}
};

class MainWindowLists : public ::testing::Test {
 protected:
  MainWindowLists() { ui::InstallCalculatorResources(); }

  // Opens the window with the plan, runs `steps`, then presses Enter in the
  // video edit unless the window has ended; returns DoModal's result.
  template <class Steps>
  platform::INT_PTR Run(Steps steps) {
    ui::CMainDlg dlg;
    ui::CopySavedValues(ui::SavedValuesWith({{"Audio", 448}, {"Time", 7200}, {"Size", 4700000}}),
                        dlg);
    app_.m_pMainWnd = &dlg;
    host_.QueueUser([&](platform::CDialog& running) {
      User user(running);
      steps(user);
      ended_early_ = !running.ContinueModal();
      if (!ended_early_) {
        user.Focus(IDC_VIDEO);
        user.Press(platform::VK_RETURN);
      }
    });
    return dlg.DoModal();
  }

  TestApp app_;
  platform::HeadlessHost host_;
  bool ended_early_ = false;
};

TEST_F(MainWindowLists, MovingInTheOpenSizeListSetsTheSizeAndEnterKeepsTheWindow) {
  const auto result = Run([](User& u) {
    ASSERT_TRUE(u.Focus(IDC_SIZE_MB));
    ASSERT_TRUE(u.Press(platform::VK_F4));
    EXPECT_EQ(u.CurSel(IDC_SIZE_MB), 1);  // 4700, the field's figure
    ASSERT_TRUE(u.Press(platform::VK_DOWN));
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "2800000");
    ASSERT_TRUE(u.Press(platform::VK_DOWN));
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "700");
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "700000");
    ASSERT_TRUE(u.Press(platform::VK_RETURN));  // closes the list only
    EXPECT_FALSE(u.Control(IDC_SIZE_MB)->IsDroppedDown());
  });
  EXPECT_FALSE(ended_early_);
  EXPECT_EQ(result, platform::IDOK);
  EXPECT_EQ(app_.m_nSize, 700000);
}

TEST_F(MainWindowLists, EscapeInTheOpenSizeListPutsTheFigureBackAndCancelsNothing) {
  Run([](User& u) {
    ASSERT_TRUE(u.Focus(IDC_SIZE_MB));
    ASSERT_TRUE(u.Press(platform::VK_DOWN, platform::kModAlt));
    ASSERT_TRUE(u.Press(platform::VK_NEXT));
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "650000");
    ASSERT_TRUE(u.Press(platform::VK_ESCAPE));
    EXPECT_EQ(u.Text(IDC_SIZE_MB), "4700");
    EXPECT_EQ(u.Text(IDC_SIZE_KB), "4700000");
  });
  EXPECT_FALSE(ended_early_);
  EXPECT_EQ(app_.m_nSize, 4700000);
}

TEST_F(MainWindowLists, TheAudioListOpensAtTheFieldsFigureAndEnterTakesTheHighlight) {
  Run([](User& u) {
    ASSERT_TRUE(u.Focus(IDC_AUDIO));
    ASSERT_TRUE(u.Press(platform::VK_F4));
    EXPECT_EQ(u.CurSel(IDC_AUDIO), 2);  // 448, not the first item
    ASSERT_TRUE(UserHighlightItem(u.Control(IDC_AUDIO), 5));
    EXPECT_EQ(u.Text(IDC_AUDIO), "448");
    ASSERT_TRUE(u.Press(platform::VK_RETURN));
    EXPECT_EQ(u.Text(IDC_AUDIO), "224");
    ASSERT_TRUE(u.Click(IDC_CALC));
  });
  EXPECT_FALSE(ended_early_);
  EXPECT_EQ(app_.m_nAudio, 224);
  EXPECT_NE(app_.m_nVideo, 0);
}

}  // namespace
