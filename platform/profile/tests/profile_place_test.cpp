// Where a write goes and how: in place where replacing would lose something,
// the per-user copy where the folder and the file are not the user's to
// write, nothing left beside the file, and UTF-16 files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "profile_test_support.h"

namespace {

using platform::GetPrivateProfileInt;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using profile_test::AsOrdinaryUser;
using profile_test::Inode;
using profile_test::Names;
using profile_test::ReadBytes;
using profile_test::ScratchDir;
using profile_test::Snapshot;
using profile_test::Utf16;
using profile_test::WriteBytes;

const bool kRoot = ::geteuid() == 0;

// A folder the ordinary user may not write: root's when the test runs as
// root, else the user's own without its write bits.
void CloseFolder(const std::string& folder) { ::chmod(folder.c_str(), kRoot ? 0755 : 0555); }

TEST(ProfileInPlace, WritesInPlaceWhereReplacingWouldLoseSomething) {
  struct Case {
    const char* what;
    bool needs_root;
    void (*prepare)(const std::string& folder, const std::string& file);
  };
  const Case cases[] = {
      {"a writable file in a folder the user may not write", false,
       [](const std::string& folder, const std::string& file) {
         ::chmod(file.c_str(), 0666);
         CloseFolder(folder);
       }},
      {"a file with a second link", false,
       [](const std::string& folder, const std::string& file) {
         ::chmod(file.c_str(), 0666);
         ASSERT_EQ(::link(file.c_str(), (folder + "/other.ini").c_str()), 0);
       }},
      {"a group-writable file of another user", true,
       [](const std::string& /*folder*/, const std::string& file) {
         ASSERT_EQ(::chown(file.c_str(), 0, profile_test::kOtherGroup), 0);
         ::chmod(file.c_str(), 0664);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && !kRoot) {
      std::cout << "[  SKIPPED ] " << c.what << ": needs root to give the file away\n";
      continue;
    }
    const ScratchDir dir;
    const std::string folder = dir / "f";
    const std::string file = folder + "/x.ini";
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ::chmod(folder.c_str(), 0777);
    WriteBytes(file, "[V]\r\nA=1\r\n[W]\r\nB=2\r\n");
    c.prepare(folder, file);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::vector<std::string> names = Names(folder);

    EXPECT_EQ(
        AsOrdinaryUser([&] { return WritePrivateProfileString("V", "A", "22", file) ? 0 : 1; }), 0);

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(file), "[V]\r\nA=22\r\n[W]\r\nB=2\r\n");
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, links and all
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Names(folder), names);
    // A shorter text is cut to its length.
    EXPECT_EQ(
        AsOrdinaryUser([&] { return WritePrivateProfileString("V", "A", "3", file) ? 0 : 1; }), 0);
    EXPECT_EQ(ReadBytes(file), "[V]\r\nA=3\r\n[W]\r\nB=2\r\n");
  }
}

// Killed in the middle of an in-place write, the file holds the new text up
// to some byte and the old text from there on; every byte before the first
// change is intact.
TEST(ProfileInPlace, AKilledWriterLeavesNewTextUpToSomeByteThenOld) {
  // In memory where the machine has it, so that flushing costs nothing and
  // the write itself is a good part of each save: more kills land inside it.
  std::error_code error;
  const ScratchDir dir =
      std::filesystem::is_directory("/dev/shm", error) ? ScratchDir("/dev/shm") : ScratchDir();
  const std::string path = dir / "Vellumbrix.INI";
  const std::string head = "[Recent File List]\r\nFile1=a\r\n[Value]\r\nK=";
  const std::string tail = "\r\n[Settings]\r\nPreviewPages=5\r\n";
  constexpr std::size_t kLength = 1U << 20U;
  WriteBytes(path, head + std::string(kLength, 'a') + tail);
  ASSERT_EQ(::link(path.c_str(), (dir / "link.ini").c_str()), 0);  // forces writing in place
  std::mt19937 random(11);
  int mixed = 0;
  constexpr int kKills = 100;
  for (int round = 0; round < kKills; ++round) {
    profile_test::Child writer = profile_test::Spawn(
        {profile_test::kWriter, "alternate", path, std::to_string(kLength)}, false, true);
    // Two writes done, the second timed: the kill lands at a random point
    // of the third.
    char byte = 0;
    ASSERT_EQ(::read(writer.out, &byte, 1), 1) << "the writer stopped";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::read(writer.out, &byte, 1), 1) << "the writer stopped";
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    std::this_thread::sleep_for(
        std::chrono::microseconds(random() % static_cast<std::uint64_t>(cycle + 1)));
    ::kill(writer.pid, SIGKILL);
    const int status = writer.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    SCOPED_TRACE("kill " + std::to_string(round));
    const std::string text = ReadBytes(path);
    ASSERT_EQ(text.size(), head.size() + kLength + tail.size());
    ASSERT_TRUE(text.starts_with(head));
    ASSERT_TRUE(text.ends_with(tail));
    // The value is one letter up to some byte and the other after it.
    const std::string value = text.substr(head.size(), kLength);
    const std::size_t change = value.find_first_not_of(value.front());
    if (change != std::string::npos) {
      ++mixed;
      EXPECT_EQ(value.find_first_not_of(value[change], change), std::string::npos);
    }
    EXPECT_EQ(Inode(path), Inode(dir / "link.ini"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Vellumbrix.INI", "link.ini"}));
  }
  std::cout << "in-place writes cut by the kill: " << mixed << " of " << kKills << "\n";
}

// Runs one write and one read as the ordinary user with the given
// environment; the read's value comes back as the exit status (0 to 99), 100
// for the write failing.
int WriteThenRead(const std::string& path, const std::string& value,
                  const std::optional<std::string>& config,
                  const std::optional<std::string>& home) {
  return AsOrdinaryUser([&] {
    if (config) {
      ::setenv("XDG_CONFIG_HOME", config->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    if (home) {
      ::setenv("HOME", home->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    if (!WritePrivateProfileString("Value", "Per", value, path)) {
      return 100;
    }
    return GetPrivateProfileInt("Value", "Per", 99, path);
  });
}

int ReadAsUser(const std::string& path, const std::string& config) {
  return AsOrdinaryUser([&] {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return GetPrivateProfileInt("Value", "Per", 99, path);
  });
}

// A folder tree for the per-user copy: the install folder with the settings
// file, and a config home the ordinary user owns.
struct Install {
  ScratchDir dir;
  std::string folder = dir / "prefix";
  std::string file = folder + "/Vellumbrix.INI";
  std::string config = dir / "config";
  std::string copy = config + "/vellumbrix/Vellumbrix.INI";

  explicit Install(const std::optional<std::string>& text) {
    ::mkdir(folder.c_str(), 0777);
    ::mkdir(config.c_str(), 0777);
    ::chmod(config.c_str(), 0777);
    if (text) {
      WriteBytes(file, *text);
      ::chmod(file.c_str(), kRoot ? 0644 : 0444);
    }
    CloseFolder(folder);
  }
};

const std::string kInstalled =
    "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nVideo=4000\r\nPer=7\r\n";

TEST(ProfilePerUser, AClosedFolderAndFileGetAPerUserCopy) {
  const Install install(kInstalled);
  const auto before = Snapshot(install.folder);

  EXPECT_EQ(ReadAsUser(install.file, install.config), 7);  // no copy yet: the file
  EXPECT_EQ(WriteThenRead(install.file, "5", install.config, std::nullopt), 5);
  // The copy starts as the file, so its other sections are kept; the file
  // beside the executable is untouched.
  EXPECT_EQ(ReadBytes(install.copy),
            "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nVideo=4000\r\nPer=5\r\n");
  EXPECT_EQ(Snapshot(install.folder), before);
  EXPECT_EQ(ReadAsUser(install.file, install.config), 5);
  EXPECT_EQ(WriteThenRead(install.file, "6", install.config, std::nullopt), 6);
  EXPECT_EQ(ReadBytes(install.copy),
            "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nVideo=4000\r\nPer=6\r\n");
  EXPECT_EQ(Names(install.config + "/vellumbrix"), std::vector<std::string>{"Vellumbrix.INI"});
  EXPECT_EQ(Snapshot(install.folder), before);
}

TEST(ProfilePerUser, WhereTheCopyLies) {
  struct Case {
    const char* what;
    bool file_there;
    bool config_set;   // XDG_CONFIG_HOME is the config folder
    const char* home;  // HOME, relative to the scratch folder; nullptr for unset
    const char* copy;  // where the copy appears, or nullptr for nowhere
  };
  const Case cases[] = {
      {"no file in the closed folder", false, true, "home", "config/vellumbrix/Vellumbrix.INI"},
      {"the default config folder under HOME", true, false, "home",
       "home/.config/vellumbrix/Vellumbrix.INI"},
      {"no HOME and no config folder: fails", true, false, nullptr, nullptr},
      {"a relative HOME: fails", true, false, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Install install(c.file_there ? std::optional<std::string>(kInstalled) : std::nullopt);
    const std::string home = install.dir / "home";
    ::mkdir(home.c_str(), 0777);
    ::chmod(home.c_str(), 0777);
    const auto before = Snapshot(install.folder);
    std::optional<std::string> home_value;
    if (c.home != nullptr) {
      home_value = *c.home == '\0' ? std::string("home") : install.dir / c.home;
    }
    const int result = WriteThenRead(
        install.file, "5", c.config_set ? std::optional<std::string>(install.config) : std::nullopt,
        home_value);
    EXPECT_EQ(Snapshot(install.folder), before);
    if (c.copy == nullptr) {
      EXPECT_EQ(result, 100);
      EXPECT_TRUE(Names(install.config).empty());
      EXPECT_TRUE(Names(home).empty());
    } else {
      EXPECT_EQ(result, 5);
      EXPECT_EQ(ReadBytes(install.dir / c.copy),
                c.file_there ? "[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nVideo=4000\r\n"
                               "Per=5\r\n"
                             : "[Value]\r\nPer=5\r\n");
    }
  }
}

TEST(ProfilePerUser, AFolderTheUserMayWriteKeepsTheRule) {
  const ScratchDir dir;
  const std::string file = dir / "Vellumbrix.INI";
  const std::string config = dir / "config";
  ::mkdir(config.c_str(), 0777);
  ::chmod(config.c_str(), 0777);
  WriteBytes(file, kInstalled);
  ::chmod(file.c_str(), 0444);  // read-only: fails, silently, and nothing changes
  const auto before = Snapshot(dir.path());
  EXPECT_EQ(WriteThenRead(file, "5", config, std::nullopt), 100);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

// A program installed under /usr is the system's: its file there is read
// until the user has a copy, and every write, root's too, goes to the copy.
TEST(ProfilePerUser, NothingIsWrittenUnderUsr) {
  const ScratchDir dir;
  const std::string config = dir / "config";
  const std::string copy = config + "/vellumbrix/Vellumbrix-test.INI";
  // A folder root may write, where the file-beside rule alone would write.
  const std::string file = "/usr/share/Vellumbrix-test.INI";
  ASSERT_NE(::access(file.c_str(), F_OK), 0) << file << " is left from an earlier run";
  const int status = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      const bool written = WritePrivateProfileString("Value", "Per", "5", file);
      ::_exit(written ? GetPrivateProfileInt("Value", "Per", 99, file) : 100);
    }
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  }();
  const bool left = ::access(file.c_str(), F_OK) == 0;
  ::unlink(file.c_str());
  EXPECT_FALSE(left) << "a file was written under /usr";
  EXPECT_EQ(status, 5);
  EXPECT_EQ(ReadBytes(copy), "[Value]\r\nPer=5\r\n");
  // An ordinary user likewise, in a config home of the user's own.
  const std::string user_config = dir / "user-config";
  ::mkdir(user_config.c_str(), 0777);
  ::chmod(user_config.c_str(), 0777);
  EXPECT_EQ(WriteThenRead(file, "6", user_config, std::nullopt), 6);
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

// A temporary file's writer holds a lock on it while it works: one nobody
// holds is a dead writer's, removed by the next write, or by the next read
// when the file itself is missing (a writer killed while creating it).
TEST(ProfileLitter, AStaleTemporaryGoesUnlessItsWriterHoldsIt) {
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  const std::string temporary = dir / ".Vellumbrix.INI.tmp";
  WriteBytes(temporary, "[Value]\r\nPer=4\r\n");  // whole, but never named

  {
    // A writer at work holds the lock on its temporary: it stays.
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(AsOrdinaryUser([&] { return GetPrivateProfileInt("Value", "Per", 3, path); }), 3);
    EXPECT_EQ(::access(temporary.c_str(), F_OK), 0);
    ::close(fd);
  }
  // A file that is missing does not read as the temporary's text.
  EXPECT_EQ(GetPrivateProfileInt("Value", "Per", 3, path), 3);
  EXPECT_TRUE(Names(dir.path()).empty());

  WriteBytes(path, "[Value]\r\nPer=4\r\n");
  WriteBytes(temporary, "[Value]\r\nPer=");  // a writer killed before its rename
  EXPECT_EQ(GetPrivateProfileInt("Value", "Per", 3, path), 4);
  // A write that changes nothing clears it as well as one that does.
  ASSERT_TRUE(WritePrivateProfileString("Value", "Per", "4", path));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Vellumbrix.INI"});
  WriteBytes(temporary, "x");
  ASSERT_TRUE(WritePrivateProfileString("Value", "Per", "5", path));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Vellumbrix.INI"});
  EXPECT_EQ(ReadBytes(path), "[Value]\r\nPer=5\r\n");
}

TEST(ProfileLitter, NothingIsCreatedWhereAWriteFailsOrChangesNothing) {
  const ScratchDir dir;
  const std::string link = dir / "link.ini";
  ASSERT_EQ(::mkdir((dir / "target").c_str(), 0777), 0);
  WriteBytes(dir / "target/real.ini", "[V]\r\nA=1\r\n");
  ASSERT_EQ(::symlink("target/real.ini", link.c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("V", "A", "2", link));
  EXPECT_EQ(Names(dir / "target"), std::vector<std::string>{"real.ini"});
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"link.ini", "target"}));
  // Deleting from a missing file creates none.
  ASSERT_TRUE(WritePrivateProfileString("V", "A", std::nullopt, dir / "none.ini"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"link.ini", "target"}));
}

// What the platform's own functions give for a UTF-16 file, as a small
// Win32 program run under Wine showed: each character in code page 932, '?'
// for each unit of a character beyond the first plane. (Where code page 932
// has no code for a character the platform may give a close one, e for é;
// the engine gives '?'.)
TEST(ProfileUtf16, ReadsAsTheCodePage932Text) {
  const ScratchDir dir;
  const std::string path = dir / "u16.ini";
  WriteBytes(path, Utf16(u"[V]\r\nA=1\r\nJ=\u8868\r\nE=\u00E9\r\nX=\U0001F600\r\n"
                         u"[\u8868]\nK=v\r[W]\r\n  b = 'q' "));
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"V", "A", "1"},        {"v", "j", "\x95\x5C"}, {"V", "E", "?"},   {"V", "X", "??"},
      {"\x95\x5C", "K", "v"}, {"W", "B", "q"},        {"V", "Z", "<d>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "<d>", 64, path), c.text)
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("V", "A", -1, path), 1);
  // Without the byte order mark it is not text the engine knows.
  WriteBytes(path, Utf16(u"[V]\r\nA=1\r\n").substr(2));
  EXPECT_EQ(GetPrivateProfileInt("V", "A", -1, path), -1);
}

TEST(ProfileUtf16, WritesInUtf16ChangingOnlyTheCharactersConcerned) {
  struct Case {
    const char* what;
    std::u16string before;
    const char* section;
    std::optional<std::string_view> key;
    std::optional<std::string_view> value;
    std::u16string after;
  };
  // The emoji and é have no code page 932 form: they stay as they are.
  const std::u16string start = u"[V]\nX=\U0001F600\u00E9\r\nA=1\r\n[W]\rB=2";
  const Case cases[] = {
      {"a value replaced", start, "V", "A", "\x95\x5C",
       u"[V]\nX=\U0001F600\u00E9\r\nA=\u8868\r\n[W]\rB=2"},
      {"a key added", start, "W", "C", "3",
       u"[V]\nX=\U0001F600\u00E9\r\nA=1\r\n[W]\rB=2\r\nC=3\r\n"},
      {"a section added", start, "\x95\x5C", "K", "v",
       u"[V]\nX=\U0001F600\u00E9\r\nA=1\r\n[W]\rB=2\r\n[\u8868]\r\nK=v\r\n"},
      {"a key deleted", start, "V", "A", std::nullopt, u"[V]\nX=\U0001F600\u00E9\r\n[W]\rB=2"},
      {"a section deleted", start, "W", std::nullopt, std::nullopt,
       u"[V]\nX=\U0001F600\u00E9\r\nA=1\r\n"},
      {"an empty file with its mark", u"", "V", "A", "1", u"[V]\r\nA=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir dir;
    const std::string path = dir / "u16.ini";
    WriteBytes(path, Utf16(c.before));
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
    EXPECT_EQ(ReadBytes(path), Utf16(c.after));
  }
  // The value already there changes nothing.
  const ScratchDir dir;
  const std::string path = dir / "u16.ini";
  WriteBytes(path, Utf16(start));
  const auto before = Snapshot(dir.path());
  EXPECT_TRUE(WritePrivateProfileString("V", "A", "1", path));
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST(ProfileUtf16, ACodePage932FileStaysByteForByte) {
  const ScratchDir dir;
  const std::string path = dir / "sjis.ini";
  // ソ 83 5C, 表 95 5C, a half-width katakana, and a lead byte before '='.
  const std::string text = "[\x95\x5C]\r\n\x83\x5C=\xB1\xB2\r\nK\x81=1\n[Value]\rPer=3\r\n";
  WriteBytes(path, text);
  ASSERT_TRUE(WritePrivateProfileString("Value", "Per", "3", path));
  EXPECT_EQ(ReadBytes(path), text);
  ASSERT_TRUE(WritePrivateProfileString("Value", "Per", "4", path));
  EXPECT_EQ(ReadBytes(path), "[\x95\x5C]\r\n\x83\x5C=\xB1\xB2\r\nK\x81=1\n[Value]\rPer=4\r\n");
}

}  // namespace
