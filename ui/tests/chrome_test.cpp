// The main window's chrome: the system-menu entry, the about box, the icon
// and its drawing while minimized.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/afxwin.h"
#include "platform/headless.h"
#include "platform/view.h"
#include "ui/main_dlg.h"
#include "ui/resource.h"
#include "ui/resources.h"

namespace {

using platform::User;

// Puts the main window through its modal run with scripted input, in surroundings common to the
// tests: installed resources, an application whose main window is the dialog, and a host that
// supplies the user. A test hands its steps to Run, which builds a fresh window, queues the steps
// and enters DoModal, so the checks inside the steps see a live window. The resource set is
// installed for the whole process, so it is put in place both before and after each test.
class Chrome : public ::testing::Test {
 protected:
  Chrome() { ui::InstallCalculatorResources(); }
  ~Chrome() override { ui::InstallCalculatorResources(); }

  // Runs the main window with `steps`, then Escape.
  void Run(const std::function<void(User&, ui::CMainDlg&)>& steps) {
    ui::CMainDlg dlg;
    app_.m_pMainWnd = &dlg;
    // Queued before DoModal, which returns only once the window has ended. Capturing by reference
    // is sound because dlg and steps outlive that call.
    host_.QueueUser([&](platform::CDialog& running) {
      User user(running);
      steps(user, dlg);
      if (running.ContinueModal()) {
        user.Press(platform::VK_ESCAPE);
      }
    });
    dlg.DoModal();
  }

  platform::CWinApp app_{"Vellumbrix"};
  platform::HeadlessHost host_;
};

TEST_F(Chrome, OnlyTheAboutCommandOpensTheBoxWhateverItsLowFourBits) {
  struct {
    platform::UINT command;
    bool opens;
  } const cases[] = {{ui::IDM_ABOUT, true},
                     {ui::IDM_ABOUT | 0xF, true},
                     {0x20, false},
                     {platform::SC_MOVE, false}};
  for (const auto& c : cases) {
    // ModalRuns keeps growing over the cases, so each is judged by its increase: 2 for the main
    // window plus the box, 1 for the main window alone.
    const std::size_t runs = host_.ModalRuns().size();
    Run([&](User&, ui::CMainDlg& dlg) {
      if (c.opens) {
        // Queued only where the box should open; otherwise the step would have no box to act on.
        host_.QueueUser([](platform::CDialog& about) { User(about).Press(platform::VK_RETURN); });
      }
      dlg.SendMessage(platform::WM_SYSCOMMAND, c.command, 0);
      EXPECT_TRUE(dlg.ContinueModal()) << c.command;
    });
    EXPECT_EQ(host_.ModalRuns().size() - runs, c.opens ? 2U : 1U) << c.command;
  }
}

TEST_F(Chrome, AboutBoxClosesByEveryWayAndLeavesTheWindowAsItWas) {
  const std::vector<std::function<void(User&)>> closers = {
      [](User& u) { u.Press(platform::VK_RETURN); },
      [](User& u) { u.Press(platform::VK_ESCAPE); },
      [](User& u) { u.Click(platform::IDOK); },
      [](User& u) { u.SystemCommand(platform::SC_CLOSE); },
  };
  for (const auto& close : closers) {
    Run([&](User& u, ui::CMainDlg& dlg) {
      host_.QueueUser([&](platform::CDialog& about) {
        User box(about);
        EXPECT_FALSE(platform::IsWindowEnabled(dlg.m_hWnd)) << "owner disabled";
        EXPECT_FALSE(u.Click(ui::IDC_CALC)) << "the main window takes no input";
        close(box);
      });
      // SetText leaves the figure unread. Finding "123" still in the edit and m_nVideo still 0
      // afterwards shows that opening the box neither reads the controls nor writes them back.
      u.SetText(ui::IDC_VIDEO, "123");
      ASSERT_TRUE(u.SystemCommand(ui::IDM_ABOUT));
      EXPECT_TRUE(platform::IsWindowEnabled(dlg.m_hWnd));
      EXPECT_EQ(u.Text(ui::IDC_VIDEO), "123");
      EXPECT_EQ(dlg.m_nVideo, 0);
    });
  }
  EXPECT_EQ(host_.PendingUserSteps(), 0U);
}

TEST_F(Chrome, NoMenuEntryWithoutItsString) {
  const auto full = ui::CalculatorResources();
  // This set holds the main dialog, its list contents and its icon, but no strings, so the window
  // opens normally and only the menu entry lacks its text.
  auto bare = std::make_shared<platform::ResourceSet>();
  bare->AddDialog(*full->FindDialog(ui::IDD_MAIN));
  bare->AddDialogInit(ui::IDD_MAIN, *full->FindDialogInit(ui::IDD_MAIN));
  bare->AddIcon(*ui::MainIcon());
  platform::InstallResources(bare);
  std::vector<platform::MenuItem> standard;
  Run([&](User&, ui::CMainDlg& dlg) { standard = dlg.m_hWnd->SystemMenu(); });
  ui::InstallCalculatorResources();
  std::vector<platform::MenuItem> with_entry;
  Run([&](User&, ui::CMainDlg& dlg) { with_entry = dlg.m_hWnd->SystemMenu(); });
  ASSERT_EQ(with_entry.size(), standard.size() + 2);
  EXPECT_EQ(std::vector(with_entry.begin(), with_entry.end() - 2), standard)
      << "neither the entry nor its separator without the string";
}

TEST_F(Chrome, IconIsSetAndDrawnCentredWhileMinimized) {
  struct {
    // The expected corners fit (size - 32 + 1) / 2 rounded toward zero: 160 gives 129 / 2 = 64, 30
    // gives -1 / 2 = 0, and 29 gives -2 / 2 = -1.
    int width, height, x, y;
  } const cases[] = {{160, 40, 64, 4},  {160, 31, 64, 0}, {160, 30, 64, 0},
                     {160, 29, 64, -1}, {31, 40, 0, 4},   {29, 40, -1, 4}};
  Run([&](User&, ui::CMainDlg& dlg) {
    const platform::HWND window = dlg.m_hWnd;
    ASSERT_NE(dlg.m_hIcon, nullptr);
    EXPECT_EQ(window->GetIcon(platform::ICON_BIG), dlg.m_hIcon);
    EXPECT_EQ(window->GetIcon(platform::ICON_SMALL), dlg.m_hIcon);
    EXPECT_EQ(platform::ViewQueryDragIcon(window), dlg.m_hIcon);

    EXPECT_TRUE(platform::ViewPaint(window).icons.empty()) << "not minimized: default painting";
    platform::ViewSetIconic(window, true);
    for (const auto& c : cases) {
      platform::ViewSetClientSize(window, c.width, c.height);
      const platform::PaintRecord record = platform::ViewPaint(window);
      EXPECT_TRUE(record.icon_background_erased);
      ASSERT_EQ(record.icons.size(), 1U);
      EXPECT_EQ(record.icons[0], (platform::DrawIconCall{c.x, c.y, dlg.m_hIcon}))
          << c.width << "x" << c.height;
    }
  });
}

}  // namespace
