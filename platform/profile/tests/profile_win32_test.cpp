// The engine against the platform's own private-profile functions on UTF-16
// files: a Win32 program (tests/win32_probe) run under Wine, with code page
// 932 as its ANSI code page, reads and writes the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "profile_test_support.h"

namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using profile_test::ReadBytes;
using profile_test::ScratchDir;
using profile_test::Utf16;
using profile_test::WriteBytes;

#ifdef VELLUMBRIX_WIN32_PROBE
// Both come from the build; without them the pointers are null and SetUp skips every test of the
// fixture.
const char* const kProbe = VELLUMBRIX_WIN32_PROBE;
const char* const kPrefix = VELLUMBRIX_WINE_PREFIX;
#else
const char* const kProbe = nullptr;
const char* const kPrefix = nullptr;
#endif

// The first executable named wine in the PATH folders, or nothing when there is none.
std::optional<std::string> Wine() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The <= lets the last folder through and the loop still ends: for "/a:/b", length 5, start goes
  // 0, 3, 6.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) {
      end = folders.size();
    }
    const std::string candidate = folders.substr(start, end - start) + "/wine";
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

// Bytes as the probe's arguments and output spell them: "\xHH" for every
// byte outside printable ASCII and for '\'.
std::string Escape(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    // A char may be signed, so 0x95 could be negative; as an unsigned byte it gives the table
    // indexes 9 and 5.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
      out += "\\x";
      out += kHex[byte >> 4U];
      out += kHex[byte & 15U];
    } else {
      out += c;
    }
  }
  return out;
}

// SetUp must find Wine before a test body runs: a skip there keeps the body from running, so Probe
// may dereference wine_ without asking.
class ProfileWin32 : public testing::Test {
 protected:
  void SetUp() override {
    if (kProbe == nullptr) {
      GTEST_SKIP() << "no mingw-w64 cross compiler was found when the build was configured "
                      "(scripts/deps.sh installs g++-mingw-w64-x86-64-posix)";
    }
    wine_ = Wine();
    if (!wine_) {
      GTEST_SKIP() << "wine is not installed (scripts/deps.sh installs it)";
    }
  }

  // Runs the probe with the file and the arguments; its output without the
  // line end.
  std::string Probe(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {*wine_, kProbe, "Z:" + Escape(path)};
    // The path is last in argv at this point, so only its slashes turn. Escaping came first, so
    // the new backslashes are not spelled as \x5C.
    for (char& c : argv.back()) {
      c = c == '/' ? '\\' : c;
    }
    for (const std::string& arg : args) {
      argv.push_back(Escape(arg));
    }
    ::setenv("WINEPREFIX", kPrefix, 1);
    ::setenv("WINEDEBUG", "-all", 1);
    ::setenv("LANG", "ja_JP.UTF-8", 1);  // code page 932 as the ANSI code page
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // Spawn hands the child this process's environment, so the variables above must be set first.
    profile_test::Child child = profile_test::Spawn(argv, false, true);
    // Read to the end before Wait, which closes the pipe: a child still writing would then fail.
    std::string out = profile_test::ReadAll(child.out);
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wine: " << status;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
      out.pop_back();
    }
    return out;
  }

  std::optional<std::string> wine_;
};

TEST_F(ProfileWin32, Utf16FilesReadAndWriteAsThePlatformsFunctions) {
  const ScratchDir dir;
  const std::string path = dir / "u16.ini";
  // The value of X lies outside the 16-bit range, so it is stored as a surrogate pair of two
  // units.
  WriteBytes(path, Utf16(u"[V]\r\nA=1\r\nJ=\u8868\u30BD\r\nX=\U0001F600\r\n"
                         u"[\u8868]\r\nK=v\r\n[W]\r\n  b = 'q' \r\n"));
  const std::vector<std::vector<std::string>> reads = {{"V", "A"},        {"V", "J"}, {"V", "X"},
                                                       {"\x95\x5C", "K"}, {"w", "B"}, {"V", "Z"}};
  for (const auto& read : reads) {
    // No expected text is written down: the platform's answer is the standard, also for the
    // missing Z, where the probe must give "<d>" too.
    EXPECT_EQ(Probe(path, {"get", read[0], read[1]}),
              Escape(GetPrivateProfileString(read[0], read[1], "<d>", 4096, path)))
        << read[0] << "/" << read[1];
  }

  // What the engine writes the platform reads, and the other way round; the
  // file stays UTF-16 with its byte order mark.
  ASSERT_TRUE(WritePrivateProfileString("V", "New", "\x83\x5C\x95\x5C", path));
  ASSERT_TRUE(WritePrivateProfileString("\x83\x41", "K", "w", path));
  EXPECT_EQ(Probe(path, {"get", "V", "New"}), Escape("\x83\x5C\x95\x5C"));
  EXPECT_EQ(Probe(path, {"get", "\x83\x41", "K"}), "w");
  EXPECT_EQ(Probe(path, {"set", "V", "A", "\x83\x41"}), "1");
  EXPECT_EQ(GetPrivateProfileString("V", "A", "<d>", 64, path), "\x83\x41");
  const std::string bytes = ReadBytes(path);
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
  EXPECT_EQ(bytes.size() % 2, 0U);
  // The mark stands only at the start of the file, so substr(2) takes it off the searched text.
  EXPECT_NE(bytes.find(Utf16(u"New=\u30BD\u8868").substr(2)), std::string::npos);
  // The same reads again, now after writes from both sides.
  for (const auto& read : reads) {
    EXPECT_EQ(Probe(path, {"get", read[0], read[1]}),
              Escape(GetPrivateProfileString(read[0], read[1], "<d>", 4096, path)))
        << read[0] << "/" << read[1];
  }
}

// The expected bytes are spelled out for each side here. The section 95 5C and the key 83 5C both
// end in the byte of '\' and must still be matched as whole characters.
TEST_F(ProfileWin32, AFileWithoutTheMarkIsCodePage932ForBoth) {
  const ScratchDir dir;
  const std::string path = dir / "sjis.ini";
  WriteBytes(path, "[\x95\x5C]\r\n\x83\x5C=\x83\x5D\r\n");
  EXPECT_EQ(Probe(path, {"get", "\x95\x5C", "\x83\x5C"}), Escape("\x83\x5D"));
  EXPECT_EQ(GetPrivateProfileString("\x95\x5C", "\x83\x5C", "<d>", 64, path), "\x83\x5D");
}

}  // namespace
