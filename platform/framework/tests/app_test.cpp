// The application object: registration, the toolkit initialisation's names,
// the entry routine, and the application's message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace fixture {
namespace {

// Checks how the application object gets its names, which object counts as the application, in
// what order the entry routine calls its virtual functions, and which icon and owner an
// application message box gets. Constructing a CWinApp makes it the current one, AfxWinInit then
// fills in the names that are still empty, and AfxWinMain drives the object from InitApplication
// to ExitInstance. The current application and the installed resources outlive a single test, so a
// test that sets them has to undo it.
struct PathCase {
  std::string path;
  std::string exe;
  std::string help;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class ToolkitInit : public ::testing::TestWithParam<PathCase> {};

TEST_P(ToolkitInit, DerivesTheNamesFromTheExecutablesPath) {
  const PathCase& c = GetParam();
  // The object has to exist before AfxWinInit, which fails without an application.
  CWinApp app;
  ASSERT_TRUE(AfxWinInit(c.path));
  EXPECT_EQ(app.m_pszExeName, c.exe);
  EXPECT_EQ(app.m_pszAppName, c.exe);
  EXPECT_STREQ(AfxGetAppName(), c.exe.c_str());
  EXPECT_EQ(app.m_pszProfileName, c.exe + ".INI");  // no folder
  EXPECT_EQ(app.m_pszHelpFilePath, c.help);
}

// Only the last dot of the file name starts the extension: "two.dots.EXE" gives "two.dots", and
// the dot in the folder "/opt/v.b" is not taken for one. A name without an extension still gets
// ".HLP" added.
INSTANTIATE_TEST_SUITE_P(
    Paths, ToolkitInit,
    ::testing::Values(PathCase{"/opt/vb/Sample.EXE", "Sample", "/opt/vb/Sample.HLP"},
                      PathCase{"/opt/vb/Renamed.exe", "Renamed", "/opt/vb/Renamed.HLP"},
                      PathCase{"/opt/v.b/two.dots.EXE", "two.dots", "/opt/v.b/two.dots.HLP"},
                      PathCase{"/opt/v.b/plain", "plain", "/opt/v.b/plain.HLP"},
                      PathCase{"Bare.EXE", "Bare", "Bare.HLP"}));

TEST(Application, TitleComesFromTheConstructorOrTheStringTableBeforeTheFileName) {
  auto set = std::make_shared<ResourceSet>();
  set->AddString(AFX_IDS_APP_TITLE, "Titled");
  InstallResources(set);
  {
    CWinApp app;
    ASSERT_TRUE(AfxWinInit("/x/Sample.EXE"));
    EXPECT_EQ(app.m_pszAppName, "Titled");
    EXPECT_EQ(app.m_pszExeName, "Sample");
  }
  {
    // The string table still holds "Titled" here, so this shows that the constructor's name wins
    // over it.
    CWinApp app("Given");
    ASSERT_TRUE(AfxWinInit("/x/Sample.EXE"));
    EXPECT_EQ(app.m_pszAppName, "Given");
  }
  // Left installed, the title would replace the file name that other tests expect as the
  // application's name.
  InstallResources(nullptr);
}

TEST(Application, TheLastConstructedObjectIsTheApplicationUntilItGoes) {
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_STREQ(AfxGetAppName(), "");
  EXPECT_FALSE(AfxWinInit("/x/y"));
  {
    CWinApp app;
    EXPECT_EQ(AfxGetApp(), &app);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(AfxWinMain("/x/y"), -1);
}

// Records the entry routine's calls; InitInstance answers as told.
class CRecordingApp : public CWinApp {
 public:
  BOOL init_result = FALSE;
  CWnd* main_at_init = nullptr;
  std::vector<std::string> calls;
  BOOL InitApplication() override {
    calls.push_back("InitApplication " + m_pszAppName);
    return TRUE;
  }
  BOOL InitInstance() override {
    calls.push_back("InitInstance");
    // Set from inside InitInstance, where an application creates its main window; null leaves
    // none.
    m_pMainWnd = main_at_init;
    return init_result;
  }
  int Run() override {
    calls.push_back("Run");
    return CWinApp::Run();
  }
  int ExitInstance() override {
    calls.push_back("ExitInstance");
    // Differs from the -1 that AfxWinMain gives without an application, so the tests can tell that
    // the exit code is this one.
    return 7;
  }
};

TEST(Application, EntryRoutineEndsThroughExitInstanceWhenInitInstanceSaysFalse) {
  CRecordingApp app;
  EXPECT_EQ(AfxWinMain("/x/Sample.EXE"), 7);
  EXPECT_EQ(app.calls,
            (std::vector<std::string>{"InitApplication Sample", "InitInstance", "ExitInstance"}));

  // The first object is still alive, so this also shows that the entry routine runs the newer one.
  CRecordingApp runs;
  runs.init_result = TRUE;
  EXPECT_EQ(AfxWinMain("/x/Sample.EXE"), 7);
  EXPECT_EQ(runs.calls, (std::vector<std::string>{"InitApplication Sample", "InitInstance", "Run",
                                                  "ExitInstance"}));
}

TEST_F(DialogTest, EntryRoutineDestroysAMainWindowLeftSet) {
  CRecordingApp recording;
  recording.m_pszAppName = "SampleApp";
  CSampleDlg main;
  Open(main);
  recording.main_at_init = &main;
  EXPECT_EQ(AfxWinMain("/x/Sample.EXE"), 7);
  // Exactly once, and only the window goes: the dialog object itself lives on the stack until the
  // test ends.
  EXPECT_EQ(main.destroy_calls, 1);
  EXPECT_EQ(main.m_hWnd, nullptr);
  EXPECT_EQ(recording.m_pMainWnd, nullptr);
}

struct IconRule {
  UINT type;
  UINT shown;
};

void PrintTo(const IconRule& c, std::ostream* os) { *os << c.type; }

class AppMessageBox : public DialogTest, public ::testing::WithParamInterface<IconRule> {};

TEST_P(AppMessageBox, AddsAnIconOnlyWhenNoneIsGiven) {
  CSampleDlg main;
  Open(main);
  app.m_pMainWnd = &main;
  // The answer has to be a button the box offers, so it follows from the type. The mask drops the
  // icon bits: MB_OK | MB_ICONINFORMATION is answered like plain MB_OK.
  host.QueueAnswer([](const MessageBoxRecord& box) {
    return (box.type & MB_TYPEMASK) == MB_YESNO || (box.type & MB_TYPEMASK) == MB_YESNOCANCEL
               ? IDYES
               : ((box.type & MB_TYPEMASK) == MB_RETRYCANCEL ? IDRETRY : IDOK);
  });
  AfxMessageBox("text", GetParam().type);
  ASSERT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_EQ(host.MessageBoxes()[0].type, GetParam().shown);
  EXPECT_EQ(host.MessageBoxes()[0].caption, "SampleApp");
  EXPECT_EQ(host.MessageBoxes()[0].owner, main.m_hWnd);
}

// Boxes that ask yes or no get the question mark, the others the exclamation mark; the last case
// brings its own icon and keeps it.
INSTANTIATE_TEST_SUITE_P(
    Types, AppMessageBox,
    ::testing::Values(IconRule{MB_OK, MB_OK | MB_ICONEXCLAMATION},
                      IconRule{MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
                      IconRule{MB_YESNO, MB_YESNO | MB_ICONQUESTION},
                      IconRule{MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION},
                      IconRule{MB_RETRYCANCEL, MB_RETRYCANCEL | MB_ICONEXCLAMATION},
                      IconRule{MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION}));

TEST_F(DialogTest, ApplicationBoxesGoToTheDialogOpenOverTheMainWindow) {
  CSampleDlg main;
  Open(main);
  app.m_pMainWnd = &main;
  // Queued in the order they are used: the child's modal loop runs the first step, which opens the
  // box, IDOK answers that box, and Escape then ends DoModal.
  host.QueueUser([](CDialog&) { AfxMessageBox("inside"); });
  host.QueueAnswer(IDOK);
  host.QueueUser([](CDialog& d) { User(d).Press(VK_ESCAPE); });
  CBareDlg child;
  child.DoModal();
  ASSERT_EQ(host.MessageBoxes().size(), 1U);
  EXPECT_EQ(host.MessageBoxes()[0].owner_id, static_cast<int>(IDD_BARE));
}

}  // namespace
}  // namespace fixture
