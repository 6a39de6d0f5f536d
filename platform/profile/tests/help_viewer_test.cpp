#include "platform/help_viewer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class HelpViewer : public ::testing::Test {
 protected:
  HelpViewer() {
    char pattern[] = "/tmp/vellumbrix-help-XXXXXX";
    folder_ = mkdtemp(pattern);
    fs::create_directories(folder_ / "bin");
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
  }
  ~HelpViewer() override {
    setenv("PATH", saved_path_.c_str(), 1);
    fs::remove_all(folder_);
  }

  // A viewer that writes its arguments, one per line, to a file.
  void InstallRecordingViewer() {
    const fs::path viewer = folder_ / "bin" / "winhlp32";
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << (folder_ / "args").string() << ".tmp\"\n/bin/mv \""
                          << (folder_ / "args").string() << ".tmp\" \""
                          << (folder_ / "args").string() << "\"\n";
    fs::permissions(viewer, fs::perms::owner_all);
  }

  std::string WaitForArgs() {
    for (int i = 0; i < 200 && !fs::exists(folder_ / "args"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(folder_ / "args");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
  std::string saved_path_;
};

TEST_F(HelpViewer, StartsTheViewerWithFileAndContextAndNoShell) {
  InstallRecordingViewer();
  setenv("PATH", ("/nonexistent:" + (folder_ / "bin").string()).c_str(), 1);
  const std::string file = "/tmp/x y/$(touch pwned);'Vellumbrix'.HLP";
  ASSERT_TRUE(platform::LaunchHelpViewer(file, 0x20000 + 102));
  EXPECT_EQ(WaitForArgs(), file + "\n131174\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(HelpViewer, FailsWhenNoViewerCanStart) {
  setenv("PATH", (folder_ / "bin").string().c_str(), 1);
  EXPECT_FALSE(platform::LaunchHelpViewer("/tmp/Vellumbrix.HLP", 0x20066));
  // A file of that name that may not be run does not count.
  std::ofstream(folder_ / "bin" / "winhlp32") << "#!/bin/sh\n";
  fs::permissions(folder_ / "bin" / "winhlp32", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(platform::LaunchHelpViewer("/tmp/Vellumbrix.HLP", 0x20066));
}

TEST(FindProgram, SearchesThePathInOrder) {
  EXPECT_EQ(platform::FindProgram("sh", "/nonexistent:/bin:/usr/bin"), "/bin/sh");
  EXPECT_EQ(platform::FindProgram("sh", ""), "");
  EXPECT_EQ(platform::FindProgram("../bin/sh", "/bin"), "") << "names only, no paths";
  EXPECT_EQ(platform::FindProgram("", "/bin"), "");
}

}  // namespace
