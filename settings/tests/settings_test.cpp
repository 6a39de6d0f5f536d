#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace settings {
void PrintTo(const SavedValues& v, std::ostream* os) {
  *os << "{" << v.video << ", " << v.audio << ", " << v.time << ", " << v.size << ", " << v.hosei
      << ", " << v.per << "}";
}
}  // namespace settings

namespace {

using settings::ReadSavedValues;
using settings::SavedValues;
using settings::WriteSavedValues;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/Vellumbrix.INI";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  [[nodiscard]] std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

  std::string dir_;
  std::string path_;
};

TEST(SettingsPathFor, CutsFourteenBytesAndAppendsTheFileName) {
  const std::string long_folder = "/" + std::string(300, 'd') + "/";
  const struct {
    std::string module;
    std::string settings;
  } cases[] = {
      {"/opt/Tools/Vellumbrix.EXE", "/opt/Tools/Vellumbrix.INI"},
      {"/opt/Tools/calc.exe", "/opt/Vellumbrix.INI"},  // 19 bytes: into the parent
      {"D:\\Tools\\calc.exe", "D:\\Vellumbrix.INI"},
      {"/Vellumbrix.EXE", "/Vellumbrix.INI"},
      {"/opt/Vellum.ex", "Vellumbrix.INI"},  // 14 bytes: no folder left
      {"/bin/ab.exe", "Vellumbrix.INI"},
      {"", "Vellumbrix.INI"},
      {long_folder + "Vellumbrix.EXE", long_folder + "Vellumbrix.INI"},  // past 260 bytes
      {"/opt/\x95\x5C"
       "abcdefghijklm",
       "/opt/\x95Vellumbrix.INI"},  // bytes, not characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings::SettingsPathFor(c.module), c.settings) << c.module;
  }
}

TEST_F(SettingsFile, NoFileGivesTheDefaultsAndIsCreatedWithTheSixKeys) {
  EXPECT_EQ(ReadSavedValues(path_), (SavedValues{0, 0, 0, 0, 0, 3}));
  ASSERT_TRUE(WriteSavedValues({4000, 192, 7200, 4700000, 1, 3}, path_));
  EXPECT_EQ(Read(),
            "[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\n"
            "Per=3\r\n");
}

TEST_F(SettingsFile, OnlyPerPresentAndAKeyInAnotherSection) {
  Write("[Value]\r\nPer=0\r\n[Settings]\r\nVideo=9\r\n");
  const SavedValues values = ReadSavedValues(path_);
  EXPECT_EQ(values, (SavedValues{0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(WriteSavedValues(values, path_));
  EXPECT_EQ(Read(),
            "[Value]\r\nPer=0\r\nVideo=0\r\nAudio=0\r\nTime=0\r\nSize=0\r\nHosei=0\r\n"
            "[Settings]\r\nVideo=9\r\n");
}

TEST_F(SettingsFile, TheToolkitsSectionsStayAsTheyWere) {
  const std::string toolkit =
      "[Recent File List]\r\nFile2=C:\\\x95\x5C.txt\r\nFile20=x\r\n[Settings]\r\n"
      "PreviewPages=5\n";
  Write(toolkit);
  ASSERT_TRUE(WriteSavedValues({1, 2, 3, 4, 5, 6}, path_));
  EXPECT_EQ(Read(), toolkit +
                        "[Value]\r\nVideo=1\r\nAudio=2\r\nTime=3\r\nSize=4\r\nHosei=5\r\n"
                        "Per=6\r\n");
}

TEST_F(SettingsFile, EveryValueReadsBackAsWritten) {
  const SavedValues values{-2147483647 - 1, -1, 2147483647, 0, -7, 100};
  ASSERT_TRUE(WriteSavedValues(values, path_));
  EXPECT_EQ(ReadSavedValues(path_), values);
  EXPECT_NE(Read().find("\r\nVideo=-2147483648\r\n"), std::string::npos);
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenKeepsItsValues) {
  const std::string old = "[Value]\r\nVideo=5\r\nPer=9\r\n";
  Write(old);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  EXPECT_FALSE(WriteSavedValues({1, 1, 1, 1, 1, 1}, path_));
  EXPECT_EQ(Read(), old);
  EXPECT_EQ(ReadSavedValues(path_), (SavedValues{5, 0, 0, 0, 0, 9}));

  const std::string elsewhere = dir_ + "/missing/Vellumbrix.INI";
  EXPECT_FALSE(WriteSavedValues({1, 1, 1, 1, 1, 1}, elsewhere));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing"));
}

}  // namespace
