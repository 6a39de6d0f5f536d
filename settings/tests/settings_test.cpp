// The settings path rule. The reading and writing of the saved values is the
// application's (app/tests).
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
