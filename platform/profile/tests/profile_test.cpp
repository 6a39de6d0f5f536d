/*
 * Runs the profile read and write functions on real files in scratch folders and checks the
 * results down to the byte. The read tests lay down raw bytes and compare the integer and the text
 * that a lookup returns. The write tests compare the whole file afterwards, or take a folder
 * snapshot before and after to show that nothing was touched. Every test makes its own folder, so
 * tests share no files. One test needs root and forks a child that gives it up.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "profile_test_support.h"

namespace {

using platform::GetPrivateProfileInt;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using profile_test::ReadBytes;
using profile_test::ScratchDir;
using profile_test::Snapshot;
using profile_test::WriteBytes;

// Code page 932 bytes used below: ゾ 83 5D (trail byte ']'), ソ 83 5C and
// 表 95 5C (trail byte '\'), ア 83 41 (trail byte 'A'), ヂ 83 61 (trail 'a').
const std::string kHandEdited =
    "; written by hand\r\n"
    "Orphan=1\r\n"
    "[Value]\r\n"
    "  vIdEo  =  4000  \r\n"
    "Audio=192kbps\n"
    "Time=abc\r"
    "Size=\r\n"
    "Hosei\r\n"
    "Per=\"7\"\r\n"
    "Single='single'\r\n"
    "Mismatch=\"mismatch'\r\n"
    "Padded=\" padded \"\r\n"
    "Empty=\"\"\r\n"
    "Neg=\t-12x\r\n"
    "Plus=+5\r\n"
    "Wrap=4294967297\r\n"
    "Min=-2147483648\r\n"
    "Over=2147483648\r\n"
    "Sign=- 5\r\n"
    "Dup=1\r\n"
    "Dup=2\r\n"
    "Equals=a=b\r\n"
    "\r\n"
    "[ value ]\r\n"
    "Extra=9\r\n"
    "[Settings]\r\n"
    "Video=9\r\n"
    "[Broken\r\n"
    "InBroken=1\r\n"
    "[\x83\x5D]\r\n"
    "\x95\x5C=\x83\x5C\r\n"
    "[\x83\x41]\r\n"
    "K=a\r\n"
    "[Tail] trailing text\r\n"
    "Last=end";

// One lookup and its result from both readers. The two defaults tell a found key from a missing
// one: Size gives -1 and "", while Missing gives -1 and "<d>".
struct ReadCase {
  const char* section;
  const char* key;
  // The number at the start of the value, cut to its low 32 bits: 4294967297 is 2^32 + 1 and gives
  // 1, 2147483648 is 2^31 and gives -2147483648. With no digits at the start it is 0, and with an
  // empty value the default.
  std::int32_t as_int;  // with default -1
  const char* as_text;  // with default "<d>"
};

TEST(ProfileRead, HandEditedFile) {
  const ScratchDir dir;
  const std::string path = dir / "hand.ini";
  WriteBytes(path, kHandEdited);
  // Quotes come off only as a matching pair, and blanks inside them stay, so Mismatch keeps both
  // its marks and Padded its spaces. Names fold case by character: folding byte by byte would turn
  // 83 61 into 83 41 and wrongly find K in that section.
  const ReadCase cases[] = {
      {"Value", "Video", 4000, "4000"},
      {" VALUE\t", " video ", 4000, "4000"},  // names: any case, blanks around
      {"Value", "Audio", 192, "192kbps"},     // the rest of the value is ignored
      {"Value", "Time", 0, "abc"},            // not a number: 0, not the default
      {"Value", "Size", -1, ""},              // empty value
      {"Value", "Hosei", -1, ""},             // line without '='
      {"Value", "Per", 7, "7"},
      {"Value", "Single", 0, "single"},
      {"Value", "Mismatch", 0, "\"mismatch'"},
      {"Value", "Padded", 0, " padded "},
      {"Value", "Empty", -1, ""},
      {"Value", "Neg", -12, "-12x"},
      {"Value", "Plus", 5, "+5"},
      {"Value", "Wrap", 1, "4294967297"},  // low 32 bits
      {"Value", "Min", -2147483647 - 1, "-2147483648"},
      {"Value", "Over", -2147483647 - 1, "2147483648"},
      {"Value", "Sign", 0, "- 5"},
      {"Value", "Dup", 1, "1"},        // the first of duplicate keys
      {"Value", "Equals", 0, "a=b"},   // the first '=' splits
      {"Value", "Extra", -1, "<d>"},   // only the first of duplicate sections
      {"Value", "Orphan", -1, "<d>"},  // a key before any section
      {"Value", "Missing", -1, "<d>"},
      {"Settings", "Video", 9, "9"},  // a key in another section
      {"Nowhere", "Video", -1, "<d>"},
      {"Settings", "InBroken", 1, "1"},  // "[Broken" is not a section header
      {"Broken", "InBroken", -1, "<d>"},
      {"\x83\x5D", "\x95\x5C", 0, "\x83\x5C"},  // ']' and '\' as trail bytes
      {"\x83\x41", "k", 0, "a"},                // single-byte letters fold
      {"\x83\x61", "K", -1, "<d>"},             // trail bytes do not
      {"tail", "LAST", 0, "end"},               // last line without a line end
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, -1, path), c.as_int);
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "<d>", 4096, path), c.as_text);
  }
}

struct CutCase {
  const char* key;
  std::size_t buffer_size;
  const char* text;
};

TEST(ProfileRead, TextFitsTheBufferWithRoomForTheTerminator) {
  const ScratchDir dir;
  const std::string path = dir / "cut.ini";
  // Wide is two characters of two bytes each. Size 4 leaves room for three bytes beside the
  // terminator, which would split the second character, so only the first comes back; size 5 holds
  // all four bytes, and size 2 has room for half a character and gives nothing.
  WriteBytes(path, "[S]\r\nAscii=abcdef\r\nWide=\x95\x5C\x95\x5C\r\n");
  const CutCase cases[] = {
      {"Ascii", 0, ""},       {"Ascii", 1, ""},        {"Ascii", 4, "abc"},
      {"Ascii", 7, "abcdef"}, {"Wide", 4, "\x95\x5C"}, {"Wide", 5, "\x95\x5C\x95\x5C"},
      {"Wide", 2, ""},        {"Missing", 3, "de"},  // the default is cut too
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(GetPrivateProfileString("S", c.key, "def", c.buffer_size, path), c.text)
        << c.key << " in " << c.buffer_size;
  }
}

// A lead byte takes the byte after it along, whatever that byte is: an '='
// right after one is that character's second byte, and a cut keeps or drops
// the two bytes together.
TEST(ProfileRead, ALeadByteTakesTheByteAfterItAlong) {
  const ScratchDir dir;
  const std::string path = dir / "lead.ini";
  WriteBytes(path, "[S]\r\nK\x81=1\r\nCut=\x81\x31x\r\n");
  const CutCase cases[] = {
      {"K\x81", 64, "<d>"},  // no such key: the line's name runs on
      {"K\x81=1", 64, ""},   // the whole line is a key without '='
      {"Cut", 2, ""},       {"Cut", 3, "\x81\x31"}, {"Cut", 4, "\x81\x31x"},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(GetPrivateProfileString("S", c.key, "<d>", c.buffer_size, path), c.text)
        << c.key << " in " << c.buffer_size;
  }
  // Nor does such an '=' make a key unwritable.
  ASSERT_TRUE(WritePrivateProfileString("S", "\x81=", "2", path));
  EXPECT_EQ(GetPrivateProfileInt("S", "\x81=", -1, path), 2);
}

TEST(ProfileRead, WhatIsNoFileReadsAsDefaults) {
  const ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
  // Nothing opens this FIFO for writing, so a blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);  // opening must not block
  // The last path holds a NUL byte, kept by giving the length 3; a C string made from it would
  // stop after "a" and name another file.
  const std::string paths[] = {
      dir / "missing.ini",   dir / "folder", dir / "fifo", dir / "missing/x.ini", "",
      std::string("a\0b", 3)};
  for (const std::string& path : paths) {
    EXPECT_EQ(GetPrivateProfileInt("Value", "Per", 3, path), 3) << path;
    EXPECT_EQ(GetPrivateProfileString("Value", "Per", "3", 16, path), "3") << path;
  }
}

TEST(ProfileRead, JunkOfAnySizeIsScannedAndKept) {
  const ScratchDir dir;
  const std::string path = dir / "junk.ini";
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(20240601);
  std::string junk(8 << 20, '\0');
  for (char& c : junk) {
    c = static_cast<char>(random() % 7 == 0 ? 0 : random());
  }
  junk += std::string(3 << 20, 'L');  // a 3 MB line
  junk += "\r\n[Value]\r\nVideo=5";   // no final line end
  WriteBytes(path, junk);

  EXPECT_EQ(GetPrivateProfileInt("Value", "Video", -1, path), 5);
  EXPECT_EQ(GetPrivateProfileInt("Value", "Audio", -1, path), -1);
  ASSERT_TRUE(WritePrivateProfileString("Value", "Audio", "7", path));
  EXPECT_EQ(ReadBytes(path), junk + "\r\nAudio=7\r\n");
}

TEST(ProfileWrite, NewFileHoldsExactlyTheLinesWritten) {
  const ScratchDir dir;
  const std::string path = dir / "Vellumbrix.INI";
  const char* const keys[][2] = {{"Video", "4000"},   {"Audio", "192"}, {"Time", "7200"},
                                 {"Size", "4700000"}, {"Hosei", "1"},   {"Per", "3"}};
  for (const auto& key : keys) {
    ASSERT_TRUE(WritePrivateProfileString("Value", key[0], key[1], path));
  }

  EXPECT_EQ(ReadBytes(path),
            "[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\n"
            "Per=3\r\n");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // A new file gets 0666 less the mask, so 022 gives 0644. The 07777 drops the file type bits from
  // st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
  // Nothing beside it: no lock file, no temporary file.
  EXPECT_EQ(profile_test::Names(dir.path()), std::vector<std::string>{"Vellumbrix.INI"});
}

// One write with the file's bytes on both sides of it. A value sets the key, a missing value
// deletes the key, and a missing key as well deletes the whole section.
struct EditCase {
  const char* what;
  std::string before;
  const char* section;
  std::optional<std::string_view> key;
  std::optional<std::string_view> value;
  std::string after;
};

// A line the writer sets is written afresh as name=value with CR LF, whatever blanks or line end
// it had, while the lines around it keep their own ends.
TEST(ProfileWrite, ChangesOnlyTheLinesConcerned) {
  // A key line between a lone CR and an LF cannot simply vanish: the CR and the LF would join into
  // one CR LF and a line would be lost. So "[V]\rK=2\r\n\n" becomes "[V]\r\r\n\n", with an empty
  // line in the key's place; two adjacent key lines leave just one.
  const EditCase cases[] = {
      {"a value is replaced on its own line, keeping the name's spelling",
       "; c\n[Value]\r\n  vIdEo = 1 \nAudio=2\r[X]\r\nA=1", "VALUE", "Video", "2",
       "; c\n[Value]\r\nvIdEo=2\r\nAudio=2\r[X]\r\nA=1"},
      {"a new key follows the section's last non-blank line",
       "[Value]\r\nA=1\r\n\r\n \r\n[Next]\r\nB=2\r\n", "Value", "C", "3",
       "[Value]\r\nA=1\r\nC=3\r\n\r\n \r\n[Next]\r\nB=2\r\n"},
      {"a new key after a last line without a line end", "[Value]\r\nA=1", "Value", "C", "3",
       "[Value]\r\nA=1\r\nC=3\r\n"},
      {"a new key under a bare header", "[Value]", "Value", "A", "1", "[Value]\r\nA=1\r\n"},
      {"a new section at the end, after a line without a line end", "[X]\nA=1", "Value", "Per", "3",
       "[X]\nA=1\r\n[Value]\r\nPer=3\r\n"},
      {"a new section at the end, after a line end of its own", "[X]\nA=1\r", "Value", "Per", "3",
       "[X]\nA=1\r[Value]\r\nPer=3\r\n"},
      {"a value replaced on a last line ended by a lone CR", "[a]\rk=9\r", "a", "k", "x",
       "[a]\rk=x\r\n"},
      {"a new key after a last line ended by a lone CR", "[V]\nA=1\r", "V", "C", "3",
       "[V]\nA=1\rC=3\r\n"},
      {"deleting the key on a last line ended by a lone CR", "[V]\r\nA=1\r", "V", "A", std::nullopt,
       "[V]\r\n"},
      {"a key before any section is in no section", "A=1\r\n", "V", "A", "2",
       "A=1\r\n[V]\r\nA=2\r\n"},
      {"only the first of duplicate sections is written", "[V]\r\nA=1\r\n[v]\r\nB=2\r\n", "V", "B",
       "3", "[V]\r\nA=1\r\nB=3\r\n[v]\r\nB=2\r\n"},
      {"a line without '=' is the key's line", "[V]\r\nHosei\r\nHosei=1\r\n", "V", "Hosei", "0",
       "[V]\r\nHosei=0\r\nHosei=1\r\n"},
      {"a section named with a ']' trail byte", "[\x83\x5D]\r\nA=1\r\n[B]\r\n", "\x83\x5D", "B",
       "2", "[\x83\x5D]\r\nA=1\r\nB=2\r\n[B]\r\n"},
      {"deleting a key removes its lines in the section that counts",
       "[V]\r\nA=1\r\nB=2\nA=3\r\n[W]\r\nA=4\r\n", "V", "a", std::nullopt,
       "[V]\r\nB=2\n[W]\r\nA=4\r\n"},
      {"deleting a key between a lone CR and an LF keeps both line ends",
       "[V]\rK=2\r\n\nB=1\rK=3\n\n", "V", "K", std::nullopt, "[V]\r\r\n\nB=1\r\r\n\n"},
      {"deleting adjacent key lines after a lone CR", "[V]\rK=1\rK=2\r\n\n", "V", "K", std::nullopt,
       "[V]\r\r\n\n"},
      {"a two-byte name whose second byte is ']' is whole", "[V]\r\n", "\x81]x", "K", "1",
       "[V]\r\n[\x81]x]\r\nK=1\r\n"},
      {"deleting a section removes it whole, each time it appears",
       "[R]\r\nFile1=a\r\n; note\r\n\r\n[S]\r\nP=5\r\n[ r ]\r\nFile2=b", "R", std::nullopt,
       std::nullopt, "[S]\r\nP=5\r\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir dir;
    const std::string path = dir / "edit.ini";
    WriteBytes(path, c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
    EXPECT_EQ(ReadBytes(path), c.after);
  }
}

// Setting A to 5 where "A = 5 " stands must not tidy the line into "A=5": what counts is the
// value, not the line's bytes. B exists in [W] only, so deleting it from V finds nothing.
TEST(ProfileWrite, AWriteThatChangesNothingLeavesTheFileAlone) {
  const EditCase cases[] = {
      {"the value already there", "[V]\r\nA = 5 \n", "v", "a", "5", ""},
      {"deleting a missing key", "[V]\r\nA=5\r\n[W]\r\nB=1\r\n", "V", "B", std::nullopt, ""},
      {"deleting a missing section", "[V]\r\nA=5\r\n", "W", std::nullopt, std::nullopt, ""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir dir;
    const std::string path = dir / "same.ini";
    WriteBytes(path, c.before);
    const auto before = Snapshot(dir.path());
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
    const auto after = Snapshot(dir.path());
    // Equal bytes would not be enough: a file swapped for an identical copy by a rename has
    // another inode.
    EXPECT_EQ(after.at(path), before.at(path));  // same inode, same bytes
  }
  const ScratchDir dir;
  EXPECT_TRUE(WritePrivateProfileString("V", std::nullopt, std::nullopt, dir / "none.ini"));
  EXPECT_EQ(::access((dir / "none.ini").c_str(), F_OK), -1);
}

// Mode bits do not stop root, and no case is skipped for it, so the two files without write
// permission must be refused for root as well.
TEST(ProfileWrite, FailsWithoutTouchingAnything) {
  struct Case {
    const char* what;
    const char* name;  // the settings path inside the scratch folder
    void (*prepare)(const ScratchDir&);
  };
  const Case cases[] = {
      {"a read-only file", "ro.ini",
       [](const ScratchDir& d) {
         WriteBytes(d / "ro.ini", "[V]\r\nA=1\r\n");
         ::chmod((d / "ro.ini").c_str(), 0444);
       }},
      {"a file with only its owner's read bit", "r.ini",
       [](const ScratchDir& d) {
         WriteBytes(d / "r.ini", "[V]\r\nA=1\r\n");
         ::chmod((d / "r.ini").c_str(), 0400);
       }},
      {"a missing folder", "missing/x.ini", [](const ScratchDir&) {}},
      {"a file where a folder should be", "file/x.ini",
       [](const ScratchDir& d) { WriteBytes(d / "file", "x"); }},
      {"a folder at the path", "folder",
       [](const ScratchDir& d) { ::mkdir((d / "folder").c_str(), 0755); }},
      {"a FIFO at the path", "fifo",
       [](const ScratchDir& d) { ::mkfifo((d / "fifo").c_str(), 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir dir;
    c.prepare(dir);
    const auto before = Snapshot(dir.path());
    EXPECT_FALSE(WritePrivateProfileString("V", "A", "2", dir / c.name));
    // Deleting counts as a write too: under a missing folder it fails, whereas for a file missing
    // from an existing folder it succeeds.
    EXPECT_FALSE(WritePrivateProfileString("V", std::nullopt, std::nullopt, dir / c.name));
    EXPECT_EQ(Snapshot(dir.path()), before);
  }
}

// These are refused because the line written would read back as something else: "1\r\nVideo=9"
// would add a second key line, and "A=B" would split after A. Names are checked on deletion too.
TEST(ProfileWrite, RefusesTextThatWouldBreakTheLines) {
  struct Case {
    std::string_view section;
    std::optional<std::string_view> key;
    std::optional<std::string_view> value;
  };
  // Blanks around a name do not count, so "S\x81 " ends in a bare lead byte just as "S\x81" does.
  const Case cases[] = {
      {"V", "A", "1\r\nVideo=9"},
      {"V", "A", "1\n"},
      {"V", "A", "1\r"},
      {"V\n", "A", "1"},
      {"a]b", "A", "1"},
      {"V", "A=B", "1"},
      {"V", " [A", "1"},
      {"V", "A\r", "1"},
      {"V]", std::nullopt, std::nullopt},
      // A name ending in a lead byte alone would take the ']' or '=' after it
      // as its second byte.
      {"S\x81", "A", "1"},
      {"S\x81 ", "A", "1"},
      {"S\x81", std::nullopt, std::nullopt},
      {"V", "K\xE0", "1"},
      {"V", "K\xE0\t", std::nullopt},
  };
  const ScratchDir dir;
  const std::string path = dir / "lines.ini";
  WriteBytes(path, "[V]\r\nA=0\r\n");
  const auto before = Snapshot(dir.path());
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, path))
        << c.section << "/" << c.key.value_or("-") << "=" << c.value.value_or("-");
  }
  EXPECT_EQ(Snapshot(dir.path()), before);
}

// Runs one write as the user "nobody" when the test runs as root (root would
// pass every permission check), as the current user otherwise.
bool WriteAsOtherUser(const std::string& path) {
  // The child gives up root for good while the parent keeps it. It leaves through _exit, so it
  // runs none of the destructors or exit handlers copied from the parent, and the scratch folder
  // stays.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first: after setuid the process no longer has the right to change it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(2);
    }
    ::_exit(WritePrivateProfileString("V", "A", "2", path) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit code 2 means the switch failed; without this check it would pass for the refused write
  // that the caller expects.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not switch user";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A rename asks only for rights on the folder, not on the file it replaces, so a writer that swaps
// in a new copy would succeed here unless it checks the file's own rights.
TEST(ProfileWrite, FailsWithoutRightsEvenWhereARenameWouldWork) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to give the file to another user than the writer";
  }
  const ScratchDir dir;
  const std::string shared = dir / "shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  // Another user's file that this one may read but not write, in a folder
  // where anybody may create and rename files.
  WriteBytes(shared + "/x.ini", "[V]\r\nA=1\r\n");
  ASSERT_EQ(::chmod((shared + "/x.ini").c_str(), 0644), 0);
  const auto before = Snapshot(dir.path());
  EXPECT_FALSE(WriteAsOtherUser(shared + "/x.ini"));
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST(ProfileWrite, KeepsPermissionsOwnerAndSymbolicLink) {
  const ScratchDir dir;
  const std::string target = dir / "real.ini";
  const std::string link = dir / "link.ini";
  WriteBytes(target, "[V]\r\nA=1\r\n");
  // Unlike the 0644 a new file gets under the common mask 022, so a mode not carried over would
  // show.
  ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::symlink("real.ini", link.c_str()), 0);

  ASSERT_TRUE(WritePrivateProfileString("V", "A", "2", link));

  struct stat info {};
  // lstat looks at the link itself; had the write replaced it with a plain file, S_ISLNK would be
  // false.
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::lstat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604U);
  if (root) {
    EXPECT_EQ(info.st_uid, 65534U);
  }
  EXPECT_EQ(ReadBytes(target), "[V]\r\nA=2\r\n");
  EXPECT_EQ(GetPrivateProfileInt("V", "A", 0, link), 2);
}

}  // namespace
