// Start-up, the modal run and the saving of the six values, in process with
// the headless host, and start-up's reading and writing of the saved values
// on their own: the settings file is real, in a folder of the test's own.
#include "app/main_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/headless.h"
#include "settings_text.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

namespace fs = std::filesystem;
using platform::User;

// Binary mode keeps each "\r\n" as it stands in the file. A file that cannot be opened reads as an
// empty string, not as an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The file after a run that changed nothing: Per at 3 and the other values at 0.
const std::string kFresh = ui::SettingsText(ui::DefaultSavedValues());

class Application : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, so the pattern has to be a writable array. The executable
  // sits one level down, in Tools, so that a settings path computed into the parent folder still
  // lands inside the test's own folder.
  Application() {
    char pattern[] = "/tmp/vellumbrix-app-XXXXXX";
    folder_ = mkdtemp(pattern);
    fs::create_directories(folder_ / "Tools");
    exe_ = folder_ / "Tools" / "Vellumbrix.EXE";
    ini_ = folder_ / "Tools" / "Vellumbrix.INI";
    ui::InstallCalculatorResources();
  }
  // A test may have made the settings file read-only or installed an empty resource set; both are
  // undone here for the tests that follow. The error_code overloads keep a missing file from
  // throwing out of the destructor.
  ~Application() override {
    std::error_code ignored;
    fs::permissions(ini_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
    ui::InstallCalculatorResources();
  }

  // One run of the application as the executable at `exe`, the user acting
  // in the main window with `steps` and then pressing Escape if it is open.
  int Run(const std::function<void(User&, ui::CMainDlg&)>& steps, const fs::path& exe = {}) {
    // AfxWinMain returns only when the modal run is over, so the user's steps are queued before
    // it. They run inside that call, which is why capturing the locals by reference holds.
    CMainApp app;
    host_.QueueUser([&](platform::CDialog& running) {
      User user(running);
      steps(user, static_cast<ui::CMainDlg&>(running));
      // The steps may have closed the window themselves, with Enter or Escape; a second key is
      // sent only while the modal loop still runs.
      if (running.ContinueModal()) {
        user.Press(platform::VK_ESCAPE);
      }
    });
    const int status = platform::AfxWinMain((exe.empty() ? exe_ : exe).string());
    // The dialog is a local of InitInstance, so the pointer to it has to be cleared by the time
    // the run is over.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    return status;
  }

  fs::path folder_;
  fs::path exe_;
  fs::path ini_;
  // One host serves every run of a test, so its message boxes add up over the runs.
  platform::HeadlessHost host_;
};

TEST_F(Application, FirstStartOpensWithDefaultsAndWritesTheSixKeys) {
  Run([](User& u, ui::CMainDlg& dlg) {
    EXPECT_EQ(u.Text(ui::IDC_VIDEO), "0");
    EXPECT_EQ(u.Text(ui::IDC_AUDIO), "0");
    EXPECT_EQ(u.Text(ui::IDC_SECONDS), "0");
    EXPECT_EQ(u.Text(ui::IDC_SIZE_KB), "0");
    EXPECT_EQ(u.Check(ui::IDC_HOSEI), platform::BST_UNCHECKED);
    EXPECT_EQ(u.Text(ui::IDC_PER), "3");
    EXPECT_EQ(dlg.m_nPer, 3);
  });
  EXPECT_EQ(Read(ini_), kFresh);
}

// The file must come back byte for byte, although every value is written again at the end. The
// lowest 32-bit number is spelled as a subtraction because 2147483648 does not fit an int before
// the minus sign is applied.
TEST_F(Application, SavedValuesRoundTripNegativesIncluded) {
  Write(ini_, ui::SettingsText(ui::SavedValuesWith({{"Video", -1},
                                                    {"Audio", -2147483647 - 1},
                                                    {"Time", 2147483647},
                                                    {"Size", -4976092},
                                                    {"Hosei", 1},
                                                    {"Per", -100}})));
  const std::string before = Read(ini_);
  Run([](User& u, ui::CMainDlg&) {
    EXPECT_EQ(u.Text(ui::IDC_VIDEO), "-1");
    EXPECT_EQ(u.Text(ui::IDC_AUDIO), "-2147483648");
    // A size of -4976092 shows as -4976 in the larger unit: the part below a thousand is dropped
    // towards zero, where rounding down would give -4977.
    EXPECT_EQ(u.Text(ui::IDC_SIZE_MB), "-4976");
    // The focus starts on the size's clear button; Enter from an edit is OK.
    u.Focus(ui::IDC_VIDEO);
    u.Press(platform::VK_RETURN);
  });
  EXPECT_EQ(Read(ini_), before);
}

// Per=0 tells a key that is present with zero from a missing one, which would give 3. On writing,
// Per keeps its line and the five added keys follow it inside [Value], ahead of the next section.
TEST_F(Application, MissingKeysTakeTheirDefaultsAndAreAdded) {
  Write(ini_, "[Value]\r\nPer=0\r\n[Settings]\r\nVideo=5000\r\n");
  Run([](User& u, ui::CMainDlg&) {
    EXPECT_EQ(u.Text(ui::IDC_PER), "0");
    EXPECT_EQ(u.Text(ui::IDC_VIDEO), "0") << "a key of another section is not read";
  });
  EXPECT_EQ(Read(ini_), "[Value]\r\nPer=0\r\n" +
                            ui::SettingsLines(ui::DefaultSavedValues(), "Per") +
                            "[Settings]\r\nVideo=5000\r\n");
}

// InitInstance asks LoadStdProfileSettings for 16 recent files, so the entry File2 survives the
// run while File20, beyond that number, is gone. The path's byte 5C equals an ASCII backslash, yet
// must come back together with the byte before it.
TEST_F(Application, ToolkitSectionsAreKeptAsTheToolkitSavesThem) {
  Write(ini_,
        "[Recent File List]\r\nFile2=C:\\a\x83\x5c.txt\r\nFile20=x\r\n"
        "[Settings]\r\nPreviewPages=5\r\n");
  Run([](User&, ui::CMainDlg&) {});
  const std::string after = Read(ini_);
  EXPECT_NE(after.find("[Recent File List]\r\nFile2=C:\\a\x83\x5c.txt\r\n"), std::string::npos)
      << after;
  EXPECT_EQ(after.find("File20"), std::string::npos) << after;
  EXPECT_NE(after.find("[Settings]\r\nPreviewPages=5\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find(std::string(kFresh)), std::string::npos) << after;

  // A PreviewPages of 0 is left as it stands, and no empty section appears.
  Write(ini_, "[Settings]\r\nPreviewPages=0\r\n");
  Run([](User&, ui::CMainDlg&) {});
  EXPECT_EQ(Read(ini_), "[Settings]\r\nPreviewPages=0\r\n" + std::string(kFresh));
}

TEST_F(Application, OkPathSavesWhatWasReadCancelPathWhatWasTakenIn) {
  Write(ini_, kFresh);
  Run([](User& u, ui::CMainDlg&) {
    u.SetText(ui::IDC_VIDEO, "4000");
    u.Choose(ui::IDC_AUDIO, "192");  // not calculated: not saved
    u.Press(platform::VK_RETURN);
  });
  const std::string video_saved = ui::SettingsText(ui::SavedValuesWith({{"Video", 4000}}));
  EXPECT_EQ(Read(ini_), video_saved);

  // A video bitrate typed alone is not taken in, so Escape leaves 4000 in the file. The next test
  // types a running time after it, and there both numbers are saved.
  Run([](User& u, ui::CMainDlg&) {
    u.SetText(ui::IDC_VIDEO, "6000");
    u.Press(platform::VK_ESCAPE);
  });
  EXPECT_EQ(Read(ini_), video_saved);

  // A text that is no number keeps the window open on the OK path.
  host_.QueueAnswer(platform::IDOK);
  Run([](User& u, ui::CMainDlg& dlg) {
    u.SetText(ui::IDC_VIDEO, "x");
    u.Focus(ui::IDC_VIDEO);
    u.Press(platform::VK_RETURN);
    EXPECT_TRUE(dlg.ContinueModal());
  });
  // The count covers all three runs of this test, so it also shows that the first two raised no
  // message box.
  EXPECT_EQ(host_.MessageBoxes().size(), 1U);
}

TEST_F(Application, SavingDuringTheRunWritesWhatTheCancelPathWouldAndTheWindowRunsOn) {
  Write(ini_, kFresh);
  Run([&](User& u, ui::CMainDlg& dlg) {
    // The object is a local of Run, out of reach of these steps, so it is fetched through the
    // toolkit's global pointer.
    auto& app = dynamic_cast<CMainApp&>(*platform::AfxGetApp());
    u.SetText(ui::IDC_VIDEO, "6000");
    u.SetText(ui::IDC_SECONDS, "7200");
    EXPECT_EQ(Read(ini_), kFresh) << "nothing is written before the request";
    EXPECT_TRUE(app.SaveNow());
    EXPECT_EQ(Read(ini_),
              "[Value]\r\nVideo=6000\r\nAudio=0\r\nTime=7200\r\nSize=0\r\nHosei=0\r\nPer=3\r\n");
    EXPECT_TRUE(dlg.ContinueModal());
    // What is taken in after the save is the window's still, and the
    // cancel path's end saves it.
    u.SetText(ui::IDC_VIDEO, "5000");
    u.SetText(ui::IDC_SECONDS, "3600");
    u.Press(platform::VK_ESCAPE);
  });
  EXPECT_EQ(Read(ini_),
            "[Value]\r\nVideo=5000\r\nAudio=0\r\nTime=3600\r\nSize=0\r\nHosei=0\r\nPer=3\r\n");

  // With no main window running there is nothing to save.
  Write(ini_, kFresh);
  // This object never ran InitInstance, so it has no main window: SaveNow returns false before it
  // copies or writes anything, and its own field values do not reach the file.
  CMainApp idle;
  EXPECT_FALSE(idle.SaveNow());
  EXPECT_EQ(Read(ini_), kFresh);
}

// InitInstance ignores the result of WriteSavedValues, so a failed save shows no message and
// leaves the exit status at 0. Reading still works on the read-only file, and a missing folder is
// not created for the sake of the save.
TEST_F(Application, ReadOnlyFileAndMissingFolderFailSilently) {
  Write(ini_, "[Value]\r\nVideo=4000\r\n");
  fs::permissions(ini_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Run([](User& u, ui::CMainDlg&) {
    EXPECT_EQ(u.Text(ui::IDC_VIDEO), "4000");
    u.SetText(ui::IDC_VIDEO, "1");
    u.Press(platform::VK_RETURN);
  });
  EXPECT_EQ(Read(ini_), "[Value]\r\nVideo=4000\r\n");
  EXPECT_TRUE(host_.MessageBoxes().empty());

  const fs::path nowhere = folder_ / "missing" / "Vellumbrix.EXE";
  EXPECT_EQ(Run([](User& u, ui::CMainDlg&) { u.Press(platform::VK_RETURN); }, nowhere), 0);
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
  EXPECT_TRUE(host_.MessageBoxes().empty());
}

// The settings path is made by cutting as many bytes as "Vellumbrix.EXE" has, 14, off the
// executable's path. Here "Tools/calc.exe" is also 14 bytes, so the cut removes the folder name
// too and the settings file lands one level up.
TEST_F(Application, CaptionFollowsTheExecutablesName) {
  host_.QueueAnswer(platform::IDOK);
  Run([](User& u, ui::CMainDlg&) { u.Click(ui::IDC_CALC); }, folder_ / "Tools" / "calc.exe");
  ASSERT_EQ(host_.MessageBoxes().size(), 1U);
  EXPECT_EQ(host_.MessageBoxes()[0].caption, "calc");
  EXPECT_TRUE(fs::exists(folder_ / "Vellumbrix.INI")) << "14 bytes cut: into the parent folder";
}

TEST_F(Application, WithoutItsTemplateNothingShowsAndTheValuesAreWrittenBack) {
  Write(ini_, "[Value]\r\nVideo=4000\r\nAudio=192\r\n");
  // With an empty resource set DoModal finds no template and no window hands values back. The
  // application's fields therefore still hold what was read, and the save writes them out with the
  // four missing keys at their defaults.
  auto bare = std::make_shared<platform::ResourceSet>();
  platform::InstallResources(bare);
  CMainApp app;
  EXPECT_EQ(platform::AfxWinMain(exe_.string()), 0);
  EXPECT_TRUE(host_.ModalRuns().empty());
  EXPECT_EQ(Read(ini_), ui::SettingsText(ui::SavedValuesWith({{"Video", 4000}, {"Audio", 192}})));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// ReadSavedValues and WriteSavedValues on their own, on the application
// object's settings file.
class SavedValuesFile : public ::testing::Test {
 protected:
  // Sets the profile name directly, which InitInstance would derive from the executable's path, so
  // these tests need no run, host or window.
  SavedValuesFile() {
    char pattern[] = "/tmp/vellumbrix-values-XXXXXX";
    folder_ = mkdtemp(pattern);
    ini_ = folder_ / "Vellumbrix.INI";
    app_.m_pszProfileName = ini_.string();
  }
  ~SavedValuesFile() override {
    std::error_code ignored;
    fs::permissions(ini_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }

  // Returns a copy of the values' base part only; a later read or write through app_ does not
  // change it.
  ui::CSavedValues ReadValues() {
    app_.ReadSavedValues();
    return app_;
  }
  // Assigns through the base class, so only the values are replaced and the application keeps its
  // settings file name.
  bool WriteValues(const ui::CSavedValues& values) {
    static_cast<ui::CSavedValues&>(app_) = values;
    return app_.WriteSavedValues();
  }

  // Each value its own number, 1 upwards, so that two keys swapped show.
  static ui::CSavedValues Numbered() {
    ui::SavedValueList list{};
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i] = static_cast<std::int32_t>(i + 1);
    }
    return ui::SavedValuesFrom(list);
  }

  fs::path folder_;
  fs::path ini_;
  CMainApp app_;
};

TEST_F(SavedValuesFile, NoFileGivesTheDefaultsAndIsCreatedWithTheSixKeys) {
  EXPECT_EQ(ReadValues(), ui::DefaultSavedValues());
  ASSERT_TRUE(WriteValues(Numbered()));
  EXPECT_EQ(Read(ini_), ui::SettingsText(Numbered()));
}

TEST_F(SavedValuesFile, OnlyPerPresentAndAKeyInAnotherSection) {
  Write(ini_, "[Value]\r\nPer=0\r\n[Settings]\r\nVideo=9\r\n");
  const ui::CSavedValues values = ReadValues();
  EXPECT_EQ(values, ui::SavedValuesWith({{"Per", 0}}));
  ASSERT_TRUE(WriteValues(values));
  EXPECT_EQ(Read(ini_), "[Value]\r\nPer=0\r\n" + ui::SettingsLines(values, "Per") +
                            "[Settings]\r\nVideo=9\r\n");
}

// Only the saved values are written here, without the toolkit's own loading and saving of its
// sections, so File20 stays, unlike after a whole run. The lone "\n" at the end is also kept, and
// [Value] is appended after it.
TEST_F(SavedValuesFile, TheToolkitsSectionsStayAsTheyWere) {
  const std::string toolkit =
      "[Recent File List]\r\nFile2=C:\\\x95\x5C.txt\r\nFile20=x\r\n[Settings]\r\n"
      "PreviewPages=5\n";
  Write(ini_, toolkit);
  ASSERT_TRUE(WriteValues(Numbered()));
  EXPECT_EQ(Read(ini_), toolkit + ui::SettingsText(Numbered()));
}

TEST_F(SavedValuesFile, EveryValueReadsBackAsWritten) {
  // The ends of the range and a few between, in turn over the values, so
  // that every value of the table takes more than one of them.
  constexpr std::int32_t kNumbers[] = {-2147483647 - 1, -1, 2147483647, 0, -7, 100, 1};
  for (std::size_t shift = 0; shift < 2; ++shift) {
    ui::SavedValueList list{};
    for (std::size_t i = 0; i < list.size(); ++i) {
      // With six values, the first pass takes entries 0 to 5 and the second 3, 4, 5, 6, 0, 1. Each
      // value thus gets two different numbers, the first one the lowest and then 0, and all seven
      // are used.
      list[i] = kNumbers[(i + shift * 3) % std::size(kNumbers)];
    }
    const ui::CSavedValues values = ui::SavedValuesFrom(list);
    ASSERT_TRUE(WriteValues(values));
    EXPECT_EQ(ReadValues(), values);
  }
  const ui::CSavedValues lowest = ui::SavedValuesWith({{"Video", -2147483647 - 1}});
  ASSERT_TRUE(WriteValues(lowest));
  EXPECT_EQ(ReadValues(), lowest);
  // The leading line break shows that the key starts a line of its own, and the digits that the
  // lowest number is written in full.
  EXPECT_NE(Read(ini_).find("\r\nVideo=-2147483648\r\n"), std::string::npos);
}

TEST_F(SavedValuesFile, AFileThatCannotBeWrittenKeepsItsValues) {
  const std::string old = "[Value]\r\nVideo=5\r\nPer=9\r\n";
  Write(ini_, old);
  ASSERT_EQ(::chmod(ini_.c_str(), 0444), 0);
  EXPECT_FALSE(WriteValues(Numbered()));
  EXPECT_EQ(Read(ini_), old);
  // The failed write left the numbers 1 to 6 in app_, so this result can only come from the file:
  // 5 and 9 as stored, defaults for the keys it lacks.
  EXPECT_EQ(ReadValues(), ui::SavedValuesWith({{"Video", 5}, {"Per", 9}}));

  app_.m_pszProfileName = (folder_ / "missing" / "Vellumbrix.INI").string();
  EXPECT_FALSE(WriteValues(Numbered()));
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

}  // namespace
