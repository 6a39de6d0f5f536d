#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ParseInt32, SignedDecimalThatFits) {
  EXPECT_EQ(cli::ParseInt32("0"), 0);
  EXPECT_EQ(cli::ParseInt32("-448"), -448);
  EXPECT_EQ(cli::ParseInt32("2147483647"), 2147483647);
  EXPECT_EQ(cli::ParseInt32("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(cli::ParseInt32("000000000000000000042"), 42);
  EXPECT_EQ(cli::ParseInt32("+448"), 448);  // as the window reads it
  EXPECT_EQ(cli::ParseInt32("+2147483647"), 2147483647);
  for (const char* bad :
       {"", "-", "+", "+-5", "-+5", "++5", "+2147483648", "2147483648", "-2147483649",
        "99999999999999999999", "12abc", " 5", "5 ", "1.5", "0x10", "--5"}) {
    EXPECT_EQ(cli::ParseInt32(bad), std::nullopt) << bad;
  }
}

TEST(ParseSeconds, SecondsOrClockForms) {
  EXPECT_EQ(cli::ParseSeconds("7200"), 7200);
  EXPECT_EQ(cli::ParseSeconds("-7200"), -7200);
  EXPECT_EQ(cli::ParseSeconds("2:00:00"), 7200);
  EXPECT_EQ(cli::ParseSeconds("1:53:20"), 6800);
  EXPECT_EQ(cli::ParseSeconds("113:20"), 6800);
  EXPECT_EQ(cli::ParseSeconds("0:59"), 59);
  EXPECT_EQ(cli::ParseSeconds("596523:14:07"), 2147483647);
  EXPECT_EQ(cli::ParseSeconds("+7200"), 7200);
  EXPECT_EQ(cli::ParseSeconds("+1:00"), 60);
  EXPECT_EQ(cli::ParseSeconds("+2:00:00"), 7200);
  for (const char* bad :
       {"1:60", "1:5", "1:005", "1:00:60", "1:60:00", ":00", "1:", "1::00", "1:00:00:00", "-1:00",
        "+-1:00", "++1:00", "+-5", "+", "1:+5", "596523:14:08", "1:0a", "a:00"}) {
    EXPECT_EQ(cli::ParseSeconds(bad), std::nullopt) << bad;
  }
}

TEST(ParseSize, KByteOrMByte) {
  EXPECT_EQ(cli::ParseSize("4700000"), 4700000);
  EXPECT_EQ(cli::ParseSize("4700MB"), 4700000);
  EXPECT_EQ(cli::ParseSize("4700mb"), 4700000);
  EXPECT_EQ(cli::ParseSize("-5MB"), -5000);
  EXPECT_EQ(cli::ParseSize("2147483MB"), 2147483000);
  EXPECT_EQ(cli::ParseSize("+4700MB"), 4700000);
  for (const char* bad : {"MB", "2147484MB", "4.7MB", "4700 MB", "4700KB", "4700M"}) {
    EXPECT_EQ(cli::ParseSize(bad), std::nullopt) << bad;
  }
}

cli::Outcome RunArgs(std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  return cli::Run(list);
}

TEST(Run, UsageErrorsNameTheOptionAndText) {
  struct {
    std::vector<std::string_view> args;
    std::string expected;
  } const cases[] = {
      {{"--speed", "5"}, "unknown option '--speed'"},
      {{"--video", "fast"}, "option --video: 'fast' is not"},
      {{"--audio=2147483648"}, "option --audio: '2147483648' is not"},
      {{"--time", "1:75"}, "option --time: '1:75' is not"},
      {{"--size", "4.7MB"}, "option --size: '4.7MB' is not"},
      {{"--video", "1", "--video=2"}, "option --video given twice: '2'"},
      {{"--json", "--json"}, "option --json given twice"},
      {{"--overhead"}, "option --overhead needs a value"},
      {{"4700"}, "unexpected argument '4700'"},
      {{"--video", "\xff"}, "option --video: '\xef\xbf\xbd' is not"},
      {{"--time", "1\n2"}, "option --time: '1\\x0A2' is not"},
      {{"--quiet", "--quiet"}, "option --quiet given twice"},
      {{"-x"}, "unknown option '-x'"},
      {{"--audio=448", "--", "--time=7200"}, "unexpected argument '--time=7200'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--video", "--help"}, "option --video: '--help' is not"},  // a value, not an option
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(c.args);
    EXPECT_EQ(o.status, cli::kUsage) << c.expected;
    EXPECT_EQ(o.out, "") << c.expected;
    EXPECT_EQ(o.err, "vellumbrix-calc: " + o.err.substr(17, o.err.find('\n') - 17) +
                         "\nTry 'vellumbrix-calc --help' for more information.\n")
        << o.err;
    EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
  }
}

TEST(Run, HelpAndVersionWinWhereverTheyStand) {
  struct {
    std::vector<std::string_view> args;
    bool help;  // else the version
  } const cases[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--help", "--bogus"}, true},
      {{"--bogus", "--help"}, true},
      {{"--video", "fast", "--size=4.7MB", "-h"}, true},
      {{"4700", "--json", "--json", "--help"}, true},
      {{"--help", "--version"}, true},
      {{"--version"}, false},
      {{"-V"}, false},
      {{"--time", "two hours", "-V", "--help"}, false},
      {{"--overhead=3", "--version", "--"}, false},
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(c.args);
    EXPECT_EQ(o.status, cli::kSolved) << c.args.back();
    EXPECT_EQ(o.err, "") << c.args.back();
    if (c.help) {
      EXPECT_TRUE(o.out.starts_with("Usage: vellumbrix-calc")) << o.out;
    } else {
      EXPECT_EQ(o.out, "vellumbrix-calc 1.1.0\n");
    }
  }
}

TEST(Run, HelpSaysTheUnitsAndListsEveryOption) {
  const cli::Outcome o = RunArgs({"--help"});
  for (const char* text :
       {"-h, --help", "-V, --version", "--quiet", "  --  ", "1K = 1024", "1 kbps is 1024 bit/s",
        "1K = 1000", "1 KByte is 1000 bytes", "video_bps and audio_bps are the bitrates\nin bit/s",
        "0.9 % allowance\nfor multiplexing", "10080000 bit/s", "9800000 bit/s", "8400 MB",
        "3 write error"}) {
    EXPECT_NE(o.out.find(text), std::string::npos) << text;
  }
  for (const char c : o.out) {
    EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << "ASCII in any locale";
  }
}

TEST(Run, EndOfOptionsAndLeadingPlus) {
  for (const auto& o : {RunArgs({"--audio=448", "--time=7200", "--size=4700000", "--"}),
                        RunArgs({"--audio", "+448", "--time", "+2:00:00", "--size", "+4700MB"}),
                        RunArgs({"--video=+0", "--audio=448", "--time=+7200", "--size=4700MB"})}) {
    EXPECT_EQ(o.status, cli::kSolved) << o.err;
    EXPECT_NE(o.out.find("video=4697\n"), std::string::npos) << o.out;
  }
}

TEST(Run, RejectionWhenNotExactlyOneZero) {
  for (const auto& o : {RunArgs({}), RunArgs({"--video", "0", "--audio", "448"}),
                        RunArgs({"--video=5000", "--audio=448", "--time=7200", "--size=4700MB"})}) {
    EXPECT_EQ(o.status, cli::kRejected);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "vellumbrix-calc: Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい\n");
  }
}

TEST(Run, LinesInOrderWithTheWindowsFigures) {
  const cli::Outcome o = RunArgs({"--audio", "448", "--time", "2:00:00", "--size", "4700MB"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "case=video\nvideo=4697\naudio=448\nseconds=7200\nminutes=120\n"
            "time=2時間0分0秒\nsize_kb=4700000\nsize_mb=4700\n"
            "video_bps=4809728\naudio_bps=458752\n");
}

TEST(Run, EveryCaseWithAndWithoutOverhead) {
  struct {
    std::vector<std::string_view> args;
    nlohmann::json expected;  // the keys to check
  } const cases[] = {
      {{"--audio=448", "--time=7200", "--size=4700000", "--overhead=3"},
       {{"case", "video"}, {"video", 4547}}},
      {{"--video=4500", "--time=7200", "--size=4700000"},
       {{"case", "audio"}, {"audio", 645}, {"audio_bps", 660480}}},
      {{"--video=5000", "--audio=448", "--size=4700000", "--overhead", "3"},
       {{"case", "time"}, {"seconds", 6602}, {"minutes", 110}, {"time", "1時間50分2秒"}}},
      {{"--video=5000", "--audio=448", "--time=7200"},
       {{"case", "size"}, {"size_kb", 4976092}, {"size_mb", 4976}}},
      {{"--video=700", "--audio=89", "--time=1", "--overhead=3"},
       {{"case", "size"}, {"size_kb", 102}, {"size_mb", 0}}},
      {{"--video=2000000000", "--audio=2000000000", "--time=10"},
       {{"size_kb", 779363868}, {"size_mb", 779363}}},
      {{"--audio=1", "--time=1", "--size=2147483647"},
       {{"video", -251658249}, {"video_bps", -257698046976LL}}},
      {{"--video=5000", "--audio=448", "--time=-7200"}, {{"size_kb", -4976092}}},
      {{"--audio=448", "--time=7200", "--size=4700000", "--overhead=-100"}, {{"video", 0}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> args = c.args;
    args.emplace_back("--json");
    const cli::Outcome o = cli::Run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const auto got = nlohmann::json::parse(o.out);
    for (const auto& [key, value] : c.expected.items()) {
      EXPECT_EQ(got.at(key), value) << key << " in " << o.out;
    }
  }
}

constexpr std::string_view kAscii = "ANSI_X3.4-1968";  // nl_langinfo(CODESET) in the C locale

TEST(Run, InTheLocalesCharacterSet) {
  const std::vector<std::string_view> plan = {"--audio", "448",    "--time",
                                              "2:00:00", "--size", "4700MB"};
  const std::vector<std::string_view> rejected = {"--video", "5000"};
  struct {
    std::string_view codeset;
    std::string time;       // the time line's text
    std::string rejection;  // the rejection's text after the program's name
  } const cases[] = {
      {"UTF-8", "2時間0分0秒", "Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい"},
      {"EUC-JP",
       "2\xbb\xfe\xb4\xd6"
       "0\xca\xac"
       "0\xc9\xc3",
       "Video,Audio,Time,Size\xa4\xce\xa4\xc9\xa4\xec\xa4\xab\xa3\xb1\xa4\xc4\xa4\xc0\xa4\xb1"
       "\xa5\xbc\xa5\xed\xa4\xcb\xa4\xb7\xa4\xc6\xb7\xd7\xbb\xbb\xa4\xb7\xa4\xc6\xb2\xbc\xa4\xb5"
       "\xa4\xa4"},
      {"SHIFT_JIS",
       "2\x8e\x9e\x8a\xd4"
       "0\x95\xaa"
       "0\x95\x62",
       ""},
      {kAscii, "2h00m00s",
       "set exactly one of Video, Audio, Time and Size to zero (or leave it out)"},
      {"ISO-8859-1", "2h00m00s",
       "set exactly one of Video, Audio, Time and Size to zero (or leave it out)"},
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(plan, c.codeset);
    EXPECT_EQ(o.status, cli::kSolved) << c.codeset;
    EXPECT_NE(o.out.find("\ntime=" + c.time + "\n"), std::string::npos) << c.codeset << o.out;
    if (!c.rejection.empty()) {
      const cli::Outcome r = cli::Run(rejected, c.codeset);
      EXPECT_EQ(r.err, "vellumbrix-calc: " + c.rejection + "\n") << c.codeset;
    }
    // JSON is UTF-8 whatever the locale.
    std::vector<std::string_view> json = plan;
    json.emplace_back("--json");
    EXPECT_EQ(nlohmann::json::parse(cli::Run(json, c.codeset).out).at("time"), "2時間0分0秒")
        << c.codeset;
  }
}

TEST(Run, ArgumentsInUsageErrorsAreReadInTheLocalesCharacterSet) {
  struct {
    std::string_view codeset;
    std::string_view arg;
    std::string shown;
  } const cases[] = {
      {"EUC-JP", "\xbb\xfe", "'\xbb\xfe'"},  // 時 in EUC-JP, shown as it came
      {"UTF-8", "\xe6\x99\x82", "'\xe6\x99\x82'"},
      {"UTF-8", "\xbb\xfe", "'\xef\xbf\xbd\xef\xbf\xbd'"},  // not UTF-8: replaced
      {kAscii, "\xc3\xa9", "'?\?'"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string_view> args = {"--video", c.arg};
    const cli::Outcome o = cli::Run(args, c.codeset);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
              "vellumbrix-calc: option --video: " + c.shown + " is not a 32-bit integer (kbps)")
        << c.codeset;
  }
}

TEST(AsciiTime, ThePartsOfTheTimeText) {
  struct {
    std::int32_t seconds;
    const char* text;
  } const cases[] = {
      {0, "0h00m00s"},      {7200, "2h00m00s"},       {6800, "1h53m20s"},
      {86399, "23h59m59s"}, {90000, "1h00m00s"},      {-59, "0h00m-59s"},
      {-3661, "-1h-1m-1s"}, {2147483647, "3h14m07s"}, {-2147483647 - 1, "-3h-14m-8s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::AsciiTime(c.seconds), c.text) << c.seconds;
  }
}

TEST(Run, WarnsOfPlansBeyondTheDvdWithoutChangingThem) {
  struct {
    std::vector<std::string_view> args;
    std::vector<std::string> warnings;  // the start of each, in order
  } const cases[] = {
      // 9843 kbps is 10079232 bit/s, 9844 kbps 10080256; 9570 kbps is 9799680, 9571 kbps 9800704.
      {{"--video=9570", "--audio=273", "--time=60"}, {}},
      {{"--video=9570", "--audio=274", "--time=60"},
       {"video and audio together are 10080256 bit/s (10.08 Mbit/s), beyond the DVD-Video "
        "multiplex limit of 10080000 bit/s (10.08 Mbit/s)"}},
      {{"--video=9571", "--audio=273", "--time=60"},
       {"video and audio together are 10080256 bit/s",
        "video is 9800704 bit/s (9.80 Mbit/s), beyond the DVD-Video limit of 9800000 bit/s "
        "(9.80 Mbit/s)"}},
      // M:SS read as minutes: a plan no disc can play.
      {{"--time=1:30", "--audio=448", "--size=4700MB"},
       {"video and audio together are 421536768 bit/s (421.54 Mbit/s)",
        "video is 421078016 bit/s (421.08 Mbit/s)"}},
      {{"--audio=448", "--time=7200", "--size=8400000"}, {}},
      {{"--audio=448", "--time=7200", "--size=8400001"},
       {"the size is 8400001000 bytes (8400 MB), beyond the largest DVD of 8400000000 bytes "
        "(8400 MB, dual layer)"}},
      {{"--video=9600", "--audio=448", "--time=7200"},
       {"video and audio together are 10289152 bit/s", "video is 9830400 bit/s",
        "the size is 9177"}},
      {{"--audio=448", "--time=7200", "--size=100000"},
       {"the video bitrate comes out at -346112 bit/s: zero or negative"}},
      {{"--video=9000", "--time=7200", "--size=4700MB"},
       {"the audio bitrate comes out at -3946496 bit/s: zero or negative"}},
      {{"--video=5000", "--audio=448", "--size=4700MB", "--overhead=-100"},
       {"the running time comes out at 0 s: zero or negative"}},
      {{"--video=5000", "--audio=448", "--time=-7200"},
       {"the size comes out at -4976092000 bytes: zero or negative"}},
  };
  for (const auto& c : cases) {
    const std::string name(c.args.back());
    std::vector<std::string_view> args = c.args;
    const cli::Outcome loud = cli::Run(args);
    args.emplace_back("--quiet");
    const cli::Outcome quiet = cli::Run(args);
    args.emplace_back("--json");
    const cli::Outcome json = cli::Run(args);
    EXPECT_EQ(loud.status, cli::kSolved) << name;
    EXPECT_EQ(quiet.status, cli::kSolved) << name;
    EXPECT_EQ(loud.out, quiet.out) << name;
    EXPECT_EQ(quiet.err, "") << name;
    EXPECT_EQ(json.err, "") << name;
    const auto got = nlohmann::json::parse(json.out).at("warnings");
    ASSERT_EQ(got.size(), c.warnings.size()) << name << " " << got.dump();
    std::string expected_err;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      const auto text = got[i].get<std::string>();
      EXPECT_TRUE(text.starts_with(c.warnings[i])) << name << ": " << text;
      expected_err += "vellumbrix-calc: warning: " + text + "\n";
    }
    EXPECT_EQ(loud.err, expected_err) << name;
  }
}

TEST(Utf8FromCp932, ConvertsAndReplacesWhatDoesNotConvert) {
  EXPECT_EQ(cli::Utf8FromCp932("1\x8e\x9e\x8a\xd4"), "1時間");
  EXPECT_EQ(cli::Utf8FromCp932("\xb6\xbe\xd9"), "ｶｾﾙ");
  EXPECT_EQ(cli::Utf8FromCp932("a\x82"), "a\xef\xbf\xbd");  // cut lead byte
  EXPECT_EQ(cli::ValidUtf8("ok\xc3\xa9\xed\xa0\x80"),
            "ok\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
