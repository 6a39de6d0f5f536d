// The executable's own path, asked of a copy of the writer program placed
// under a path of our choosing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "profile_test_support.h"

namespace {

using profile_test::Child;
using profile_test::ScratchDir;

// A folder name longer than any fixed buffer, with a space, a backslash and
// code page 932 bytes whose trail byte is a backslash (ソ, 表).
std::string OddFolder(const ScratchDir& dir) {
  std::string folder = std::filesystem::canonical(dir.path()).string();
  for (int i = 0; i < 3; ++i) {
    folder += "/" + std::string(90, 'd') + " \\ \x83\x5C\x95\x5C";
    EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0);
  }
  return folder;
}

void CopyWriter(const std::string& to) {
  std::filesystem::copy_file(profile_test::kWriter, to);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

// Starts the program at `exe`, lets `meanwhile` act on the files, then asks
// the program for its path.
template <typename F>
std::string ReportedPath(const std::string& exe, F meanwhile) {
  Child child = profile_test::Spawn({exe, "module-path"}, true, true);
  meanwhile();
  ::close(std::exchange(child.in, -1));
  std::string reported = profile_test::ReadAll(child.out);
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return reported;
}

TEST(ModuleFileName, FullPathOfAnyLengthAndBytes) {
  const ScratchDir dir;
  const std::string exe = OddFolder(dir) + "/Vellumbrix.EXE";
  CopyWriter(exe);
  ASSERT_GT(exe.size(), 300U);
  EXPECT_EQ(ReportedPath(exe, [] {}), exe);
}

TEST(ModuleFileName, PathStartedUnderAfterTheFileIsGone) {
  const ScratchDir dir;
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  const std::string exe = folder + "/Vellumbrix.EXE";
  CopyWriter(exe);
  EXPECT_EQ(ReportedPath(exe, [&] { std::filesystem::remove(exe); }), exe);
  CopyWriter(exe);
  // Replaced by a new copy while it runs, as an upgrade would.
  EXPECT_EQ(ReportedPath(exe,
                         [&] {
                           CopyWriter(exe + ".new");
                           std::filesystem::rename(exe + ".new", exe);
                         }),
            exe);
  // A program whose name really ends in " (deleted)" keeps it.
  const std::string odd = folder + "/Vellumbrix (deleted)";
  CopyWriter(odd);
  EXPECT_EQ(ReportedPath(odd, [] {}), odd);
}

}  // namespace
