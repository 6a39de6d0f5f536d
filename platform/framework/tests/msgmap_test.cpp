// Message tables: dispatch along the base chain, window messages with their
// parameters and results, default handling of what no table takes, and
// commands going on to the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace fixture {
namespace {

// A base dialog with two entries and a derived one that takes over one of
// them, adds its own, and handles three window messages.
class CBaseDlg : public CSampleDlg {
 public:
  void OnGoBase() { log.push_back("base go"); }
  void OnSecondBase() { log.push_back("base second"); }
  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CBaseDlg, CSampleDlg)
  ON_BN_CLICKED(IDC_GO, &CBaseDlg::OnGoBase)
  ON_EN_CHANGE(IDC_SECOND, &CBaseDlg::OnSecondBase)
END_MESSAGE_MAP()
// clang-format on

class CDerivedDlg : public CBaseDlg {
 public:
  HICON icon = LoadIcon(IDI_SAMPLE);
  std::vector<std::pair<UINT, LPARAM>> sys_commands;

  void OnGoDerived() { log.push_back("derived go"); }
  void OnSysCommand(UINT id, LPARAM lparam) {
    sys_commands.emplace_back(id, lparam);
    // Windows keeps the low four bits of a system command for itself, so they are masked off
    // before comparing: IDM_EXTRA | 0x3 still counts as IDM_EXTRA. The comparison works only while
    // IDM_EXTRA has those bits clear. The pair stored above keeps the unmasked value.
    if ((id & 0xFFF0U) == IDM_EXTRA) {
      log.push_back("extra");
    } else {
      // Commands not taken here must reach the base class, which turns SC_CLOSE into the cancel
      // path; without this call the close command would not end the dialog.
      CDialog::OnSysCommand(id, lparam);
    }
  }
  void OnPaint() {
    if (IsIconic()) {
      CPaintDC dc(this);
      SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
      RECT rect;
      GetClientRect(&rect);
      // Centres the icon, with the + 1 rounding an odd remainder up. For a client area 160 wide
      // and a 32 pixel icon that is (160 - 32 + 1) / 2 = 64.
      dc.DrawIcon((rect.right - rect.left - GetSystemMetrics(SM_CXICON) + 1) / 2,
                  (rect.bottom - rect.top - GetSystemMetrics(SM_CYICON) + 1) / 2, icon);
    } else {
      CDialog::OnPaint();
    }
  }
  HCURSOR OnQueryDragIcon() { return icon; }
  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CDerivedDlg, CBaseDlg)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_GO, &CDerivedDlg::OnGoDerived)
END_MESSAGE_MAP()
// clang-format on

class MessageMapTest : public DialogTest {
 protected:
  void SetUp() override {
    Open(dlg);
    dlg.log.clear();
  }
  CDerivedDlg dlg;
};

TEST_F(MessageMapTest, MostDerivedEntryWinsAndBasesFillIn) {
  User user(dlg);
  // The lookup starts at CDerivedDlg's table and stops at its entry for IDC_GO, so OnGoBase does
  // not run as well. IDC_SECOND is not in that table and is found one level up, in CBaseDlg's.
  ASSERT_TRUE(user.Click(IDC_GO));
  ASSERT_TRUE(user.Type(IDC_SECOND, "1"));
  ASSERT_TRUE(user.Type(IDC_FIRST, "1"));  // from the sample dialog, two levels up
  ASSERT_TRUE(user.Type(IDC_SPARE, "1"));  // no entry anywhere: nothing runs

  EXPECT_EQ(dlg.log, (std::vector<std::string>{"derived go", "base second", "first changed"}));
}

TEST_F(MessageMapTest, OkAndCancelComeFromTheDialogsOwnTable) {
  const MessageMapEntry* ok = dlg.FindMessageEntry(WM_COMMAND, BN_CLICKED, IDOK);
  const MessageMapEntry* cancel = dlg.FindMessageEntry(WM_COMMAND, BN_CLICKED, IDCANCEL);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(dlg.FindMessageEntry(WM_COMMAND, EN_CHANGE, IDC_SPARE), nullptr);
  EXPECT_EQ(dlg.FindMessageEntry(WM_COMMAND, EN_CHANGE, IDC_GO), nullptr);  // code must match
  // The same entry, as the derived classes add none for IDOK.
  CBareDlg bare;
  // Equal pointers mean that both dialogs found one entry in the table of a common base, not two
  // entries with equal contents.
  EXPECT_EQ(bare.FindMessageEntry(WM_COMMAND, BN_CLICKED, IDOK), ok);
}

TEST_F(MessageMapTest, SystemCommandHandlerGetsItsParametersAndPassesTheRestOn) {
  dlg.SendMessage(WM_SYSCOMMAND, IDM_EXTRA | 0x3U, 77);
  EXPECT_EQ(dlg.log, std::vector<std::string>{"extra"});
  EXPECT_TRUE(IsWindow(dlg.m_hWnd));

  int ended = 0;
  struct Ended : ViewObserver {
    int* ended;
    void OnDialogEnded(HWND, INT_PTR result) override { *ended = static_cast<int>(result); }
  } watch;
  watch.ended = &ended;
  AddViewObserver(&watch);
  ASSERT_TRUE(UserSystemCommand(dlg.m_hWnd, SC_CLOSE));
  // The observer is a local of this test while dlg belongs to the fixture and lives longer, so it
  // has to be taken off before it goes out of scope.
  RemoveViewObserver(&watch);

  EXPECT_EQ(ended, IDCANCEL);  // default handling: Close is the cancel command
  EXPECT_EQ(dlg.sys_commands,
            (std::vector<std::pair<UINT, LPARAM>>{{IDM_EXTRA | 0x3U, 77}, {SC_CLOSE, 0}}));
}

TEST_F(MessageMapTest, AppendedMenuEntryIsPickedByItsAccessKey) {
  CMenu* menu = dlg.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, IDM_EXTRA, "About &A...");
  EXPECT_FALSE(UserSystemMenuKey(dlg.m_hWnd, 'z'));
  EXPECT_TRUE(UserSystemMenuKey(dlg.m_hWnd, 'a'));
  EXPECT_EQ(dlg.log, std::vector<std::string>{"extra"});
}

struct IconPlacement {
  int width;
  int height;
  int x;
  int y;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const IconPlacement& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class MinimizedPainting : public MessageMapTest,
                          public ::testing::WithParamInterface<IconPlacement> {};

TEST_P(MinimizedPainting, DrawsTheIconWhereTheHandlerPutIt) {
  const IconPlacement& c = GetParam();
  ASSERT_NE(dlg.icon, nullptr);
  ViewSetClientSize(dlg.m_hWnd, c.width, c.height);
  ViewSetIconic(dlg.m_hWnd, true);

  const PaintRecord record = ViewPaint(dlg.m_hWnd);

  EXPECT_TRUE(record.icon_background_erased);
  EXPECT_EQ(record.icons, (std::vector<DrawIconCall>{{c.x, c.y, dlg.icon}}));
  EXPECT_EQ(ViewQueryDragIcon(dlg.m_hWnd), dlg.icon);
}

// With a 32 pixel icon the handler gives y = (height - 32 + 1) / 2: height 40 gives 9 / 2 = 4, 31
// gives 0, 30 gives -1 / 2 = 0 because C++ division truncates toward zero, and 29 gives -2 / 2 =
// -1. The last two pin down the rounding once the icon is taller than the client area.
INSTANTIATE_TEST_SUITE_P(ClientSizes, MinimizedPainting,
                         ::testing::Values(IconPlacement{160, 40, 64, 4},
                                           IconPlacement{160, 31, 64, 0},
                                           IconPlacement{160, 30, 64, 0},
                                           IconPlacement{160, 29, 64, -1}));

TEST_F(MessageMapTest, PaintingWhileNotMinimizedIsTheDefaultOne) {
  ViewPaint(dlg.m_hWnd);
  const PaintRecord record = ViewPaint(dlg.m_hWnd);
  EXPECT_FALSE(record.icon_background_erased);
  EXPECT_TRUE(record.icons.empty());
  // Without a handler the drag image is the platform's.
  CSampleDlg plain;
  Open(plain);
  EXPECT_EQ(ViewQueryDragIcon(plain.m_hWnd), nullptr);
}

// ---- Commands on to the application ----------------------------------------

class CHelpApp : public CWinApp {
 public:
  std::vector<std::string> calls;
  void OnHelp() override { calls.push_back("help"); }
};

TEST(CommandRouting, F1WithoutModifiersSendsHelpToTheApplication) {
  // This test does not use the DialogTest fixture, so it installs the resources and the host
  // itself before creating the dialog, and destroys the window before it withdraws the resources.
  InstallResources(SampleResources());
  CHelpApp app;
  HeadlessHost host;
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create());
  User user(dlg);
  EXPECT_FALSE(user.Press(VK_F1, kModShift));
  EXPECT_FALSE(user.Press(VK_F1, kModControl));
  EXPECT_TRUE(user.Press(VK_F1));
  EXPECT_EQ(app.calls, std::vector<std::string>{"help"});
  dlg.DestroyWindow();
  InstallResources(nullptr);
}

TEST_F(DialogTest, BaseHelpAsksTheLauncherForTheActiveDialogsContext) {
  CSampleDlg dlg;
  Open(dlg);
  // The help file's name comes from this program path: the directory and base name stay, and .EXE
  // becomes .HLP.
  ASSERT_TRUE(AfxWinInit("/opt/sample/Sample.EXE"));
  std::vector<std::string> launched;
  SetHelpLauncher([&](std::string_view file, UINT command, DWORD data) {
    launched.push_back(std::string(file) + " " + std::to_string(command) + " " +
                       std::to_string(data));
    return true;
  });
  ASSERT_TRUE(User(dlg).Press(VK_F1));
  EXPECT_EQ(launched, std::vector<std::string>{"/opt/sample/Sample.HLP 1 " +
                                               std::to_string(0x20000 + IDD_SAMPLE)});

  SetHelpLauncher([](std::string_view, UINT, DWORD) { return false; });
  // The launcher now reports failure, which brings up a message box. Its answer has to be queued
  // before the key press, as HeadlessHost throws when a box finds none. The key press still counts
  // as taken.
  host.QueueAnswer(IDOK);
  ASSERT_TRUE(User(dlg).Press(VK_F1));
  SetHelpLauncher(nullptr);
  ASSERT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_EQ(host.MessageBoxes()[0].text, Utf8ToCp932("ﾍﾙﾌﾟの起動に失敗しました。"));
  EXPECT_EQ(host.MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
}  // namespace fixture
