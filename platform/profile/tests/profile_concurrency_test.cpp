// Writers in other processes: killed in the middle of a write, several at
// once, and one that runs out of room.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "profile_test_support.h"

namespace {

using platform::GetPrivateProfileInt;
using platform::WritePrivateProfileString;
using profile_test::Child;
using profile_test::kWriter;
using profile_test::ReadBytes;
using profile_test::ScratchDir;
using profile_test::Spawn;
using profile_test::WriteBytes;

constexpr int kKeys = 6;

// Sections of the toolkit and a long line around the writer's section, so
// that each write copies a good deal and a kill can land inside it.
const std::string kBefore =
    "[Recent File List]\r\nFile2=C:\\x.txt\r\n[Pad]\r\nLine=" + std::string(256 << 10, 'p') +
    "\r\n";
const std::string kAfter = "[Settings]\r\nPreviewPages=5\r\n";

std::string ValueSection(const std::vector<std::int32_t>& values) {
  std::string text = "[Value]\r\n";
  for (std::size_t j = 0; j < values.size(); ++j) {
    text += "K" + std::to_string(j) + "=" + std::to_string(values[j]) + "\r\n";
  }
  return text;
}

// Checks the file is exactly the expected text for some state of the write
// sequence (pass i in the first keys, pass i - 1 in the rest) and returns the
// number of writes that state stands for.
std::int64_t CheckSequenceState(const std::string& path) {
  std::vector<std::int32_t> values;
  values.reserve(kKeys);
  for (int j = 0; j < kKeys; ++j) {
    values.push_back(GetPrivateProfileInt("Value", "K" + std::to_string(j), -1, path));
  }
  EXPECT_EQ(ReadBytes(path), kBefore + ValueSection(values) + kAfter);
  std::int64_t writes = 0;
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (j > 0) {
      EXPECT_LE(values[j], values[j - 1]) << "key " << j;
    }
    writes += values[j];  // key j has been written values[j] times
  }
  EXPECT_GE(values.back(), values.front() - 1);
  return writes;
}

TEST(ProfileConcurrency, AKilledWriterLeavesTheOldFileOrTheNew) {
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  WriteBytes(path, kBefore + ValueSection(std::vector<std::int32_t>(kKeys, 0)) + kAfter);
  std::mt19937 random(7);
  std::int64_t writes = 0;
  constexpr int kKills = 100;
  for (int round = 0; round < kKills; ++round) {
    Child writer = Spawn({kWriter, "sequence", path, std::to_string(kKeys)}, false, true);
    // Wait for a few finished writes, then kill at a varying point of a later
    // one.
    const int finished = round % 4;
    for (int n = 0; n < finished; ++n) {
      char byte = 0;
      ASSERT_EQ(::read(writer.out, &byte, 1), 1) << "the writer stopped";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(writer.pid, SIGKILL);
    const int status = writer.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

    SCOPED_TRACE("kill " + std::to_string(round));
    const std::int64_t now = CheckSequenceState(path);
    EXPECT_GE(now, writes + finished);  // no finished write is lost
    writes = now;
    // The killed writer's temporary file, if it left one, goes with the next
    // write, even one that changes nothing (as the program's save at exit).
    ASSERT_TRUE(WritePrivateProfileString(
        "Value", "K0", std::to_string(GetPrivateProfileInt("Value", "K0", -1, path)), path));
    EXPECT_EQ(profile_test::Names(dir.path()), std::vector<std::string>{"Vellumbrix.INI"});
  }
  ASSERT_TRUE(WritePrivateProfileString("Value", "K0", "-1", path));
  EXPECT_EQ(profile_test::Names(dir.path()), std::vector<std::string>{"Vellumbrix.INI"});
}

// Writers that replace the file, and writers that write it in place (the
// file has a second link), each lock the file itself.
class WritersAtOnce : public testing::TestWithParam<bool> {};

TEST_P(WritersAtOnce, LoseNoKey) {
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  WriteBytes(path, kAfter);
  if (GetParam()) {
    ASSERT_EQ(::link(path.c_str(), (dir / "link.ini").c_str()), 0);
  }
  constexpr int kWriters = 3;
  constexpr int kCount = 40;
  std::vector<Child> writers;
  writers.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(
        Spawn({kWriter, "writer", path, std::to_string(w), std::to_string(kCount)}, true, false));
  }
  for (Child& writer : writers) {
    ::close(std::exchange(writer.in, -1));  // all start at once
  }
  for (Child& writer : writers) {
    const int status = writer.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  // Every key each writer wrote holds its value; the shared key holds the
  // last value of one of the writers.
  const std::string shared = platform::GetPrivateProfileString("Value", "Shared", "", 64, path);
  std::vector<std::string> finals;
  for (int w = 0; w < kWriters; ++w) {
    finals.push_back(std::to_string(w) + ":" + std::to_string(kCount - 1));
    for (int t = 0; t < kCount; ++t) {
      const std::string key = "W" + std::to_string(w) + "K" + std::to_string(t);
      EXPECT_EQ(GetPrivateProfileInt("Value", key, -1, path), t) << key;
    }
  }
  EXPECT_NE(std::find(finals.begin(), finals.end(), shared), finals.end()) << shared;

  // No line is cut or doubled: the file is the toolkit's section and one
  // section of 1 + writers * count whole lines.
  const std::string text = ReadBytes(path);
  ASSERT_TRUE(text.starts_with(kAfter + "[Value]\r\n"));
  std::size_t lines = 0;
  for (std::size_t pos = kAfter.size() + 9; pos < text.size(); ++lines) {
    const std::size_t end = text.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos) << "a cut last line";
    const std::string line = text.substr(pos, end - pos);
    EXPECT_TRUE(line.starts_with("W") || line == "Shared=" + shared) << line;
    pos = end + 2;
  }
  EXPECT_EQ(lines, 1U + kWriters * kCount);
  EXPECT_EQ(profile_test::Names(dir.path()).size(), GetParam() ? 2U : 1U);
}

INSTANTIATE_TEST_SUITE_P(ProfileConcurrency, WritersAtOnce, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "InPlace" : "Replacing";
                         });

// A file-size limit (ulimit -f) stands for a disk that fills up: the write
// fails, leaving the old file, whether it replaces the file, writes it in
// place or creates it, and no write runs into the limit (which would end the
// writer by SIGXFSZ halfway).
TEST(ProfileConcurrency, ADiskThatFillsUpLeavesTheOldFile) {
  struct Case {
    const char* how;
    std::size_t value_length;
    bool fits;
  };
  // Files are limited to 4096 bytes: the first value fits, the second does not.
  const Case cases[] = {{"replace", 1000, true},  {"replace", 8000, false},
                        {"in place", 1000, true}, {"in place", 8000, false},
                        {"create", 1000, true},   {"create", 8000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.value_length));
    const ScratchDir dir;
    const std::string path = dir / "Vellumbrix.INI";
    const std::string how = c.how;
    const std::string old = how == "create" ? "" : "[Value]\r\nPer=3\r\n";
    std::vector<std::string> names{"Vellumbrix.INI"};
    if (how != "create") {
      WriteBytes(path, old);
    }
    if (how == "in place") {
      ASSERT_EQ(::link(path.c_str(), (dir / "link.ini").c_str()), 0);
      names.push_back("link.ini");
    }
    Child writer = Spawn({kWriter, "fsize", "4096", path, "Big", std::to_string(c.value_length)},
                         false, false);
    const int status = writer.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.fits ? 0 : 1);
    const std::string section = how == "create" ? "[Value]\r\n" : old;
    if (c.fits) {
      EXPECT_EQ(ReadBytes(path), section + "Big=" + std::string(c.value_length, 'x') + "\r\n");
    } else if (how == "create") {
      names.clear();
    } else {
      EXPECT_EQ(ReadBytes(path), old);
    }
    EXPECT_EQ(profile_test::Names(dir.path()), names);
  }
}

// A lock another process keeps: the write gives up after a few seconds,
// failing cleanly (the file as the holder leaves it) and saying so, and a
// signal the writer handles meanwhile does not keep it waiting; a reader
// gives up as well and reads the file without the lock.
TEST(ProfileConcurrency, AWriteGivesUpOnALockKeptTooLong) {
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "SIGTERM during the wait" : "no signal");
    const ScratchDir dir;
    const std::string path = dir / "Vellumbrix.INI";
    WriteBytes(path, "[Value]\r\nK=0\r\n");
    const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    if (!signalled) {
      // A reader gives up on the lock too, and reads the file all the same.
      EXPECT_EQ(GetPrivateProfileInt("Value", "K", 9, path), 0);
    }
    Child writer = Spawn({kWriter, "patient", path}, false, false);
    if (signalled) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::kill(writer.pid, SIGTERM);
    }
    // The writer ends by itself; a writer that waited for ever would hang
    // the test here.
    const int status = writer.Wait();
    ::close(holder);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), signalled ? 3 : 1);
    EXPECT_EQ(ReadBytes(path), "[Value]\r\nK=0\r\n");
    EXPECT_EQ(profile_test::Names(dir.path()), std::vector<std::string>{"Vellumbrix.INI"});
  }
}

}  // namespace
