#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/posix_help_viewer.h"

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

TEST_F(HelpViewer, FailsWhenTheProgramCannotBeRun) {
  // Executable, but no format exec knows: the exec itself fails.
  std::ofstream(folder_ / "bin" / "winhlp32") << "not a program\n";
  fs::permissions(folder_ / "bin" / "winhlp32", fs::perms::owner_all);
  setenv("PATH", (folder_ / "bin").string().c_str(), 1);
  EXPECT_FALSE(platform::LaunchHelpViewer("/tmp/Vellumbrix.HLP", 0x20066));
}

// In a child process of its own, as a user with no other processes, under a
// limit of `processes` processes for that user: what the launch returns
// (0 started, 1 failed), or 2 when the limit cannot be set up here.
int LaunchUnderProcessLimit(rlim_t processes) {
  const pid_t child = fork();
  if (child == 0) {
    // The limit counts the processes of the real user. Root is exempt, so a
    // root test takes an otherwise unused user; anyone else gets a user
    // namespace, where the count starts again at this process.
    if (geteuid() == 0) {
      const auto spare = static_cast<uid_t>(2'000'000'000 + getpid() % 100'000);
      if (setgid(spare) != 0 || setuid(spare) != 0) {
        _exit(2);
      }
    } else if (unshare(CLONE_NEWUSER) != 0) {
      _exit(2);
    }
    const rlimit limit{processes, processes};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0) {
      _exit(2);
    }
    // /bin/true stands for the viewer: it needs no process of its own.
    _exit(platform::LaunchHelpViewer("/tmp/Vellumbrix.HLP", 0x20066, "true") ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST(HelpViewerProcessLimit, FailsWhenEitherForkFails) {
  const int started = LaunchUnderProcessLimit(3);
  if (started == 2) {
    GTEST_SKIP() << "no process limit can be set up here";
  }
  EXPECT_EQ(started, 0) << "room for this process, the intermediate child and the viewer";
  EXPECT_EQ(LaunchUnderProcessLimit(2), 1) << "the second fork fails";
  EXPECT_EQ(LaunchUnderProcessLimit(1), 1) << "the first fork fails";
}

TEST(FindProgram, SearchesThePathInOrder) {
  EXPECT_EQ(platform::FindProgram("sh", "/nonexistent:/bin:/usr/bin"), "/bin/sh");
  EXPECT_EQ(platform::FindProgram("sh", ""), "");
  EXPECT_EQ(platform::FindProgram("../bin/sh", "/bin"), "") << "names only, no paths";
  EXPECT_EQ(platform::FindProgram("", "/bin"), "");
}

}  // namespace
