// What a save must never do, tried as two users: lose the values without a
// word when there is no per-user place, widen who may read the file, follow
// a link another user planted, leave a first copy short, leave a stray tail.
// The tests that act as another user need root and skip otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "profile_test_support.h"

namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using profile_test::Inode;
using profile_test::kOtherGroup;
using profile_test::kOtherUser;
using profile_test::Names;
using profile_test::ReadBytes;
using profile_test::ScratchDir;
using profile_test::WriteBytes;

const bool kRoot = ::geteuid() == 0;
// A second ordinary user, with no entry in the password database: the one who
// plants links and who is a member of the file's group.
constexpr uid_t kThirdUser = 4242;

#define SKIP_UNLESS_ROOT()                              \
  if (!kRoot) {                                         \
    GTEST_SKIP() << "acting as other users needs root"; \
  }                                                     \
  static_assert(true, "")

// What a body run as another user gives back: its exit status (0 to 125) and
// what it wrote to standard error.
struct Outcome {
  int status = 127;
  std::string error;
};

// Runs `body` in a child process as `user` (with `group` as its only group),
// with the environment `env` sets up, and captures its standard error.
template <class Body>
Outcome AsUser(uid_t user, gid_t group, const std::string& error_file, Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) {
      ::_exit(126);
    }
    if (::geteuid() == 0 &&
        (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)) {
      ::_exit(126);
    }
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 127;
  outcome.error = ReadBytes(error_file);
  EXPECT_NE(outcome.status, 126) << "could not switch user";
  return outcome;
}

// Sets or clears an environment variable.
void SetEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

// An install folder nobody may write but root, with the settings file the
// program ships, and a scratch tree for the user's own folders.
struct Install {
  ScratchDir dir;
  std::string folder = dir / "prefix";
  std::string file = folder + "/Vellumbrix.INI";

  Install() {
    ::mkdir(folder.c_str(), 0755);
    WriteBytes(file, "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nVideo=4000\r\nPer=7\r\n");
    ::chmod(file.c_str(), 0644);
  }
};

// The save as the ordinary user, with XDG_CONFIG_HOME and HOME as given:
// 0 when it succeeded, 1 when it failed.
Outcome SaveAsUser(const Install& install, const std::optional<std::string>& config,
                   const std::optional<std::string>& home) {
  return AsUser(kOtherUser, kOtherGroup, install.dir / "stderr", [&] {
    SetEnv("XDG_CONFIG_HOME", config);
    SetEnv("HOME", home);
    return WritePrivateProfileString("Value", "Per", "5", install.file) ? 0 : 1;
  });
}

TEST(ProfileNoPlace, TheUserIsToldWhenThereIsNoPerUserPlace) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    std::optional<std::string> config;  // relative to the scratch folder
    std::optional<std::string> home;    // as given
    const char* told;                   // a part of the message
  };
  // "nobody"'s home in the password database is /nonexistent.
  const Case cases[] = {
      {"HOME unset: the password database's home", std::nullopt, std::nullopt,
       "/nonexistent/.config/vellumbrix cannot be made"},
      {"a relative HOME: the password database's home", std::nullopt, std::string("home"),
       "/nonexistent/.config/vellumbrix cannot be made"},
      {"HOME=/", std::nullopt, std::string("/"), "/.config/vellumbrix cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Install install;
    const Outcome outcome = SaveAsUser(install, c.config, c.home);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.error.find(install.file), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find(c.told), std::string::npos) << outcome.error;
  }
}

TEST(ProfileNoPlace, MissingFoldersAreMadeForTheUserOnly) {
  SKIP_UNLESS_ROOT();
  const Install install;
  const std::string base = install.dir / "home";
  ::mkdir(base.c_str(), 0755);
  EXPECT_EQ(::chown(base.c_str(), kOtherUser, kOtherGroup), 0);
  const std::string config = base + "/a/b/config";
  const Outcome outcome = SaveAsUser(install, config, base);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.error, "");
  for (const std::string& folder : {base + "/a", base + "/a/b", config, config + "/vellumbrix"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700U) << folder;
    EXPECT_EQ(info.st_uid, kOtherUser) << folder;
  }
  EXPECT_EQ(ReadBytes(config + "/vellumbrix/Vellumbrix.INI"),
            "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nVideo=4000\r\nPer=5\r\n");
}

// The per-user folder "config/vellumbrix", made as `owner` with mode 0777.
std::string OpenFolder(const Install& install, uid_t owner) {
  const std::string config = install.dir / "config";
  const std::string folder = config + "/vellumbrix";
  ::mkdir(config.c_str(), 0755);
  EXPECT_EQ(::chown(config.c_str(), kOtherUser, kOtherGroup), 0);
  ::mkdir(folder.c_str(), 0777);
  ::chmod(folder.c_str(), 0777);
  EXPECT_EQ(::chown(folder.c_str(), owner, kOtherGroup), 0);
  return folder;
}

TEST(ProfileUnsafeFolder, AFolderOthersMayWriteIsClosedIfTheUsersElseRefused) {
  SKIP_UNLESS_ROOT();
  {
    SCOPED_TRACE("the user's own folder");
    const Install install;
    const std::string folder = OpenFolder(install, kOtherUser);
    const Outcome outcome = SaveAsUser(install, install.dir / "config", std::nullopt);
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755U);
    EXPECT_NE(ReadBytes(folder + "/Vellumbrix.INI").find("Per=5"), std::string::npos);
  }
  {
    SCOPED_TRACE("another user's folder");
    const Install install;
    const std::string folder = OpenFolder(install, kThirdUser);
    const Outcome outcome = SaveAsUser(install, install.dir / "config", std::nullopt);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.error.find("belongs to another user"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find(install.file), std::string::npos) << outcome.error;
    EXPECT_TRUE(Names(folder).empty());
  }
}

TEST(ProfileUnsafeFolder, ALinkAnotherUserPlantedIsNotFollowed) {
  SKIP_UNLESS_ROOT();
  for (const uid_t planter : {kThirdUser, uid_t{0}}) {
    SCOPED_TRACE("planted by " + std::to_string(planter));
    const Install install;
    const std::string folder = OpenFolder(install, kOtherUser);
    // The user's own file elsewhere (their ~/.bashrc).
    const std::string victim = install.dir / "bashrc";
    WriteBytes(victim, "alias ls='ls -F'\n");
    EXPECT_EQ(::chown(victim.c_str(), kOtherUser, kOtherGroup), 0);
    const std::string link = folder + "/Vellumbrix.INI";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), planter, kOtherGroup), 0);
    const Outcome outcome = SaveAsUser(install, install.dir / "config", std::nullopt);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.error.find(install.file), std::string::npos) << outcome.error;
    EXPECT_EQ(ReadBytes(victim), "alias ls='ls -F'\n");
    // Nor is it read.
    const Outcome read = AsUser(kOtherUser, kOtherGroup, install.dir / "stderr", [&] {
      ::setenv("XDG_CONFIG_HOME", (install.dir / "config").c_str(), 1);
      WriteBytes(victim, "[Value]\r\nPer=9\r\n");
      return platform::GetPrivateProfileInt("Value", "Per", 0, install.file);
    });
    EXPECT_EQ(read.status, 7);  // the shipped file's
  }
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
  if (n < 0) {
    return std::nullopt;
  }
  value.resize(static_cast<std::size_t>(n));
  return value;
}

bool HaveSetfacl() { return std::system("command -v setfacl >/dev/null 2>&1") == 0; }

TEST(ProfileAttributes, AReplacingSaveKeepsTheAccessListAndTheAttributes) {
  SKIP_UNLESS_ROOT();
  if (!HaveSetfacl()) {
    GTEST_SKIP() << "setfacl (package acl) is not installed";
  }
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  WriteBytes(path, "[Value]\r\nPer=3\r\n");
  EXPECT_EQ(::chown(path.c_str(), 0, kOtherGroup), 0);
  ::chmod(path.c_str(), 0600);
  // One user may read and write it; the group may not.
  ASSERT_EQ(std::system(("setfacl -m u:" + std::to_string(kOtherUser) + ":rw " + path).c_str()), 0);
  ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "shipped", 7, 0), 0);
  struct stat before {};
  ::stat(path.c_str(), &before);
  const std::optional<std::string> acl = Attribute(path, "system.posix_acl_access");
  ASSERT_TRUE(acl);

  ASSERT_TRUE(WritePrivateProfileString("Value", "Per", "4", path));
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
  EXPECT_EQ(Attribute(path, "user.origin"), std::optional<std::string>("shipped"));
  const auto can_read = [&](uid_t user) {
    return AsUser(user, kOtherGroup, dir / "stderr", [&] {
             const int fd = ::open(path.c_str(), O_RDONLY);
             return fd >= 0 ? 0 : 1;
           }).status == 0;
  };
  EXPECT_TRUE(can_read(kOtherUser));
  EXPECT_FALSE(can_read(kThirdUser)) << "a member of the file's group may read it";
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Vellumbrix.INI", "stderr"}));
}

TEST(ProfileAttributes, AFolderDefaultAccessListDoesNotWidenTheNewFile) {
  SKIP_UNLESS_ROOT();
  if (!HaveSetfacl()) {
    GTEST_SKIP() << "setfacl (package acl) is not installed";
  }
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  WriteBytes(path, "[Value]\r\nPer=3\r\n");
  ::chmod(path.c_str(), 0600);
  ASSERT_EQ(
      std::system(("setfacl -d -m u:" + std::to_string(kThirdUser) + ":rw " + dir.path()).c_str()),
      0);
  ASSERT_TRUE(WritePrivateProfileString("Value", "Per", "4", path));
  EXPECT_FALSE(Attribute(path, "system.posix_acl_access"));
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0600U);
}

TEST(ProfileAttributes, AnAttributeTheUserMayNotSetIsKeptByWritingInPlace) {
  SKIP_UNLESS_ROOT();
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  WriteBytes(path, "[Value]\r\nPer=3\r\n");
  EXPECT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
  // Only a privileged process may set an attribute of this name space.
  if (::setxattr(path.c_str(), "security.vellumbrix", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "the file system takes no security attributes";
  }
  const ino_t before = Inode(path);
  const Outcome outcome = AsUser(kOtherUser, kOtherGroup, dir / "stderr", [&] {
    return WritePrivateProfileString("Value", "Per", "4", path) ? 0 : 1;
  });
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(Inode(path), before) << "replaced, losing the attribute";
  EXPECT_EQ(Attribute(path, "security.vellumbrix"), std::optional<std::string>("kept"));
  EXPECT_EQ(ReadBytes(path), "[Value]\r\nPer=4\r\n");
}

// Starts the profile writer as the ordinary user (as the current user when
// the test does not run as root), with XDG_CONFIG_HOME set.
pid_t StartWriterAsUser(const std::vector<std::string>& args, const std::string& config, int out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    const gid_t group = kOtherGroup;
    if (::geteuid() == 0 &&
        (::setgroups(1, &group) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)) {
      ::_exit(126);
    }
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// A kill at any point of a first save leaves no per-user copy or one that
// holds everything the shared file holds; never an empty or a short one.
TEST(ProfileFirstSave, AKillLeavesNoCopyOrAWholeOne) {
  const ScratchDir dir;
  const std::string folder = dir / "prefix";
  const std::string file = folder + "/Vellumbrix.INI";
  const std::string config = dir / "config";
  const std::string copy = config + "/vellumbrix/Vellumbrix.INI";
  ::mkdir(folder.c_str(), 0777);
  ::mkdir(config.c_str(), 0700);
  EXPECT_EQ(::chown(config.c_str(), kOtherUser, kOtherGroup), 0);
  std::string shared =
      "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Pad]\r\nLine=" + std::string(64 << 10, 'p') +
      "\r\n[Value]\r\nK0=7\r\n";
  WriteBytes(file, shared);
  ::chmod(file.c_str(), kRoot ? 0644 : 0444);
  ::chmod(folder.c_str(), kRoot ? 0755 : 0555);
  std::mt19937 random(5);
  int copies = 0;
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const pid_t pid =
        StartWriterAsUser({profile_test::kWriter, "sequence", file, "3"}, config, pipe[1]);
    ::close(pipe[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipe[0]);
    SCOPED_TRACE("kill " + std::to_string(round));
    if (::access(copy.c_str(), F_OK) == 0) {
      ++copies;
      const std::string text = ReadBytes(copy);
      ASSERT_TRUE(text.starts_with(shared.substr(0, shared.size() - 6))) << text.substr(0, 80);
      EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "", 64, copy), "C:\\a.txt");
      ASSERT_EQ(::unlink(copy.c_str()), 0);
    }
    // A start (its reads) with the file missing clears what the killed writer left.
    const int left =
        AsUser(kOtherUser, kOtherGroup, dir / "stderr", [&] {
          ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
          static_cast<void>(platform::GetPrivateProfileInt("Value", "K0", 0, file));
          const std::string own = config + "/vellumbrix";
          return ::access(own.c_str(), F_OK) == 0 ? static_cast<int>(Names(own).size()) : 0;
        }).status;
    EXPECT_EQ(left, 0);
  }
  std::cout << "first saves killed: " << kKills << ", of which " << copies
            << " left a (whole) copy\n";
}

// A kill at any point of an in-place save of a shorter value leaves whole
// lines only: the old text, or the new one with a blank line after.
TEST(ProfileInPlace, AKillWhileAValueShrinksLeavesNoStrayTail) {
  std::error_code error;
  const ScratchDir dir =
      std::filesystem::is_directory("/dev/shm", error) ? ScratchDir("/dev/shm") : ScratchDir();
  const std::string path = dir / "Vellumbrix.INI";
  WriteBytes(path, "[Value]\r\nK=x\r\n[Other]\r\nA=1\r\n");
  ASSERT_EQ(::link(path.c_str(), (dir / "link.ini").c_str()), 0);  // forces writing in place
  // Blank lines a kill before an earlier cut left stay: they are whole.
  const std::regex whole(R"(\[Value\]\r\nK=x+\r\n\[Other\]\r\nA=1\r\n( *\r\n)* *)");
  std::mt19937 random(13);
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    profile_test::Child writer =
        profile_test::Spawn({profile_test::kWriter, "shrink", path, "40"}, false, true);
    char byte = 0;
    ASSERT_EQ(::read(writer.out, &byte, 1), 1) << "the writer stopped";
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    ::kill(writer.pid, SIGKILL);
    writer.Wait();
    SCOPED_TRACE("kill " + std::to_string(round));
    const std::string text = ReadBytes(path);
    ASSERT_TRUE(std::regex_match(text, whole)) << text;
  }
  std::cout << "in-place saves of a shorter value killed: " << kKills
            << ", each left whole lines\n";
}

}  // namespace
