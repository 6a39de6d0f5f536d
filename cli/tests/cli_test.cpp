/*
 * Runs the calculator in process, first through its parsers of integers, clock times and sizes,
 * then through whole runs that return an exit status, standard output and standard error as
 * strings. Many tests are tables: a loop runs the rows one after another and streams something
 * from the row into the failure message, so a failure names its case. Where a test varies the
 * character set or the message language, it passes them as arguments and leaves the process locale
 * alone. JSON output is parsed back before it is compared, while plain lines and messages are
 * matched as bytes. The tests share one constant and one small helper but no changing state, so
 * their order does not matter.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// The text must be a whole number from its first character to its last. Anything else, including a
// value one past either end of the range, gives nullopt and not a clamped or partial number.
TEST(ParseInt32, SignedDecimalThatFits) {
  EXPECT_EQ(cli::ParseInt32("0"), 0);
  EXPECT_EQ(cli::ParseInt32("-448"), -448);
  EXPECT_EQ(cli::ParseInt32("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(cli::ParseInt32("-2147483648"), -2147483647 - 1);
  // More digits than a 32-bit value can have, yet the value is 42: overflow is a matter of the
  // value and not of the text's length.
  EXPECT_EQ(cli::ParseInt32("000000000000000000042"), 42);
  EXPECT_EQ(cli::ParseInt32("+448"), 448);  // as the window reads it
  EXPECT_EQ(cli::ParseInt32("+2147483647"), 2147483647);
  // One sign at most, at least one digit, and no spaces, fraction, hexadecimal prefix or trailing
  // letters. Both range ends are tried one step too far, with and without a plus.
  for (const char* bad :
       {"", "-", "+", "+-5", "-+5", "++5", "+2147483648", "2147483648", "-2147483649",
        "99999999999999999999", "12abc", " 5", "5 ", "1.5", "0x10", "--5"}) {
    EXPECT_EQ(cli::ParseInt32(bad), std::nullopt) << bad;
  }
}

// A plain integer counts seconds; one colon means M:SS and two mean H:MM:SS. The first field may
// be large, the later ones are base 60.
TEST(ParseSeconds, SecondsOrClockForms) {
  EXPECT_EQ(cli::ParseSeconds("7200"), 7200);
  EXPECT_EQ(cli::ParseSeconds("-7200"), -7200);
  EXPECT_EQ(cli::ParseSeconds("2:00:00"), 7200);
  // 1 * 3600 + 53 * 60 + 20 = 6800, and the next line reaches the same sum from 113 minutes, as
  // the leading field of M:SS may pass 59.
  EXPECT_EQ(cli::ParseSeconds("1:53:20"), 6800);
  EXPECT_EQ(cli::ParseSeconds("113:20"), 6800);
  EXPECT_EQ(cli::ParseSeconds("0:59"), 59);
  // 596523 * 3600 + 14 * 60 + 7 is exactly the largest 32-bit value; one second more stands among
  // the refused texts below.
  EXPECT_EQ(cli::ParseSeconds("596523:14:07"), 2147483647);
  EXPECT_EQ(cli::ParseSeconds("+7200"), 7200);
  EXPECT_EQ(cli::ParseSeconds("+1:00"), 60);
  EXPECT_EQ(cli::ParseSeconds("+2:00:00"), 7200);
  // Fields after the first take exactly two digits and stay below 60, so 1:5, 1:005 and 1:60 fail.
  // A clock form may carry a plus but no minus, although plain seconds may be negative.
  for (const char* bad :
       {"1:60", "1:5", "1:005", "1:00:60", "1:60:00", ":00", "1:", "1::00", "1:00:00:00", "-1:00",
        "+-1:00", "++1:00", "+-5", "+", "1:+5", "596523:14:08", "1:0a", "a:00"}) {
    EXPECT_EQ(cli::ParseSeconds(bad), std::nullopt) << bad;
  }
}

// A bare number is in KByte. The suffix MB, in either case, multiplies by 1000.
TEST(ParseSize, KByteOrMByte) {
  EXPECT_EQ(cli::ParseSize("4700000"), 4700000);
  EXPECT_EQ(cli::ParseSize("4700MB"), 4700000);
  EXPECT_EQ(cli::ParseSize("4700mb"), 4700000);
  EXPECT_EQ(cli::ParseSize("-5MB"), -5000);
  // The range applies after the multiplication: 2147483 * 1000 still fits 32 bits, while 2147484 *
  // 1000 = 2147484000 is past 2147483647 and is refused below.
  EXPECT_EQ(cli::ParseSize("2147483MB"), 2147483000);
  EXPECT_EQ(cli::ParseSize("+4700MB"), 4700000);
  // The suffix needs a whole number directly before it, and no other unit is accepted.
  for (const char* bad : {"MB", "2147484MB", "4.7MB", "4700 MB", "4700KB", "4700M"}) {
    EXPECT_EQ(cli::ParseSize(bad), std::nullopt) << bad;
  }
}

// Lets a test write its arguments in braces. The vector lives until Run returns, and the character
// set and language are left at Run's defaults.
cli::Outcome RunArgs(std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  return cli::Run(list);
}

// A faulty command line gives the usage status, an empty standard output and one message with a
// hint below it. Long options may be abbreviated; the message then shows the full name once the
// abbreviation is unique, as --aud is reported as --audio.
TEST(Run, UsageErrorsNameTheOptionAndText) {
  struct {
    std::vector<std::string_view> args;
    // A part of the message that must appear somewhere in standard error, so a row may stop before
    // the wording that other rows already cover.
    std::string expected;
  } const cases[] = {
      {{"--speed", "5"}, "unrecognized option '--speed'"},
      {{"--speed=5"}, "unrecognized option '--speed=5'"},
      {{"--videos=5000"}, "unrecognized option '--videos=5000'"},
      {{"--v", "5"}, "option '--v' is ambiguous; possibilities: '--video' '--version'"},
      {{"--=5"},
       "option '--=5' is ambiguous; possibilities: '--video' '--audio' '--time' '--size' "
       "'--overhead' '--json' '--quiet' '--help' '--version'"},
      {{"--json=1"}, "option '--json' doesn't allow an argument"},
      {{"--js="}, "option '--json' doesn't allow an argument"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--aud"}, "option '--audio' requires an argument"},
      {{"--vid", "fast"}, "option --video: 'fast' is not a 32-bit integer (kbps)"},
      {{"-j"}, "invalid option -- 'j'"},
      {{"-\x01"}, "invalid option -- '\\x01'"},
      {{"-"}, "unexpected argument '-'"},
      {{""}, "unexpected argument ''"},
      // The first fault decides; arguments that are not options come after
      // the options.
      {{"--bogus", "-x", "--video=fast"}, "unrecognized option '--bogus'"},
      {{"4700", "--bogus"}, "unrecognized option '--bogus'"},
      {{"--vid=1", "--au", "448", "--video", "2", "--audio=3"}, "option --video given twice: '2'"},
      {{"--video", "fast"}, "option --video: 'fast' is not"},
      {{"--audio=2147483648"}, "option --audio: '2147483648' is not"},
      {{"--time", "1:75"}, "option --time: '1:75' is not"},
      {{"--size", "4.7MB"}, "option --size: '4.7MB' is not"},
      {{"--video", "1", "--video=2"}, "option --video given twice: '2'"},
      {{"--json", "--json"}, "option --json given twice"},
      {{"--overhead"}, "option '--overhead' requires an argument"},
      {{"4700"}, "unexpected argument '4700'"},
      {{"--video", "\xff"}, "option --video: '\xef\xbf\xbd' is not"},
      {{"--time", "1\n2"}, "option --time: '1\\x0A2' is not"},
      {{"--quiet", "--quiet"}, "option --quiet given twice"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"--audio=448", "--", "--time=7200"}, "unexpected argument '--time=7200'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--video", "--help"}, "option --video: '--help' is not"},  // a value, not an option
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(c.args);
    EXPECT_EQ(o.status, cli::kUsage) << c.expected;
    EXPECT_EQ(o.out, "") << c.expected;
    // The program's name with its colon and space is 17 characters. The text from there to the
    // first newline is put back between the fixed prefix and the fixed hint, so the comparison
    // fails if there is a second message, a missing hint or anything after it.
    EXPECT_EQ(o.err, "vellumbrix-calc: " + o.err.substr(17, o.err.find('\n') - 17) +
                         "\nTry 'vellumbrix-calc --help' for more information.\n")
        << o.err;
    // The comparison above accepts whatever the message says; this one ties it to the row.
    EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
  }
}

// A request for help or the version beats faults before and after it, and of the two the one that
// comes first on the command line wins: -hV prints help, -Vh the version.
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
      // Abbreviated, bundled, or beside a fault of getopt_long's.
      {{"--he"}, true},
      {{"--vers"}, false},
      {{"-hV"}, true},
      {{"-Vh"}, false},
      {{"-xh"}, true},
      {{"--v", "--json=1", "-V", "--overhead"}, false},
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(c.args);
    // The faults beside the request leave no trace, neither in the status nor on standard error.
    EXPECT_EQ(o.status, cli::kSolved) << c.args.back();
    EXPECT_EQ(o.err, "") << c.args.back();
    if (c.help) {
      EXPECT_TRUE(o.out.starts_with("Usage: vellumbrix-calc")) << o.out;
    } else {
      // Compared whole, so a new version number has to be changed here and in the test of the
      // executable.
      EXPECT_EQ(o.out, "vellumbrix-calc 1.1.0\n");
    }
  }
}

// Looks for the facts a user needs to read the figures: the two meanings of K, the allowance, the
// disc limits and the exit status of a write error.
TEST(Run, HelpSaysTheUnitsAndListsEveryOption) {
  const cli::Outcome o = RunArgs({"--help"});
  // Two of these texts contain a line break, so wrapping the help differently fails the test even
  // when its words stay the same.
  for (const char* text :
       {"-h, --help", "-V, --version", "--quiet", "  --  ", "1K = 1024", "1 kbps is 1024 bit/s",
        "1K = 1000", "1 KByte is 1000 bytes", "video_bps and audio_bps are the bitrates\nin bit/s",
        "0.9 % allowance\nfor multiplexing", "10080000 bit/s", "9800000 bit/s", "8400 MB",
        "3 write error"}) {
    EXPECT_NE(o.out.find(text), std::string::npos) << text;
  }
  // Help is printed without regard to the character set, so it has to stay within printable ASCII
  // and newlines. A byte of 0x80 or more fails whether char is signed, and so negative, or
  // unsigned; a tab fails too.
  for (const char c : o.out) {
    EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << "ASCII in any locale";
  }
}

// Different spellings of one plan must give one answer: abbreviated names, a leading plus, a clock
// time, the MB suffix, a missing quantity written as zero, and a closing -- with nothing after it.
TEST(Run, EndOfOptionsAndLeadingPlus) {
  for (const auto& o :
       {RunArgs({"--audio=448", "--time=7200", "--size=4700000", "--"}),
        RunArgs({"--audio", "+448", "--time", "+2:00:00", "--size", "+4700MB"}),
        RunArgs({"--video=+0", "--audio=448", "--time=+7200", "--size=4700MB"}),
        // Abbreviated, with the value after "=" or as the next argument.
        RunArgs({"--aud", "448", "--ti=2:00:00", "--s", "4700MB", "--q", "--"}),
        RunArgs({"--vi=0", "--a=448", "--t", "7200", "--si=4700000", "--over=0"})}) {
    EXPECT_EQ(o.status, cli::kSolved) << o.err;
    // The newline belongs to the search text, so that a longer number beginning with 4697 does not
    // match.
    EXPECT_NE(o.out.find("video=4697\n"), std::string::npos) << o.out;
  }
}

// Zero and left out mean the same, and exactly one of the four quantities must be so. No arguments
// at all leaves four open, a complete plan leaves none.
TEST(Run, RejectionWhenNotExactlyOneZero) {
  for (const auto& o : {RunArgs({}), RunArgs({"--video", "0", "--audio", "448"}),
                        RunArgs({"--video=5000", "--audio=448", "--time=7200", "--size=4700MB"}),
                        // A negative quantity is given, not missing.
                        RunArgs({"--video=-5000", "--audio=448", "--time=7200", "--size=4700MB"}),
                        RunArgs({"--video=5000", "--audio=-448", "--time=7200", "--size=4700MB"}),
                        RunArgs({"--video=5000", "--audio=448", "--time=-7200", "--size=4700MB"}),
                        RunArgs({"--video=5000", "--audio=448", "--time=7200", "--size=-4700MB"}),
                        // Both bitrates missing: two quantities, not one.
                        RunArgs({"--time=7200", "--size=4700MB"}),
                        RunArgs({"--video=0", "--audio=0", "--time=7200", "--size=4700MB"})}) {
    EXPECT_EQ(o.status, cli::kRejected);
    EXPECT_EQ(o.out, "");
    // The whole stream is compared: unlike a usage error, a rejection ends without the hint about
    // --help.
    EXPECT_EQ(o.err,
              "vellumbrix-calc: set exactly one of Video, Audio, Time and Size to zero (or leave "
              "it out)\n");
  }
}

// Fixes the order and spelling of the plain lines for scripts that read them. The bitrates in
// bit/s are the whole kbps times 1024: 4697 * 1024 = 4809728 and 448 * 1024 = 458752.
TEST(Run, LinesInOrderWithTheWindowsFigures) {
  const cli::Outcome o = RunArgs({"--audio", "448", "--time", "2:00:00", "--size", "4700MB"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "case=video\nvideo=4697\naudio=448\nseconds=7200\nminutes=120\n"
            "time=2時間0分0秒\nsize_kb=4700000\nsize_mb=4700\n"
            "video_bps=4809728\naudio_bps=458752\n");
}

// Each of the four quantities is solved for, at the default allowance and with extra overhead, and
// then at the edges: huge, negative and truncated figures.
TEST(Run, EveryCaseWithAndWithoutOverhead) {
  struct {
    std::vector<std::string_view> args;
    // Keys that a row leaves out are not compared, so a row names just what it is about. A bitrate
    // in bit/s can pass 32 bits, as -251658249 * 1024 = -257698046976 does, hence the LL literal.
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
      // Whole minutes, never rounded: solved, or given, with 30 seconds or more over.
      {{"--video=4000", "--audio=448", "--size=4700000"},
       {{"case", "time"}, {"seconds", 8329}, {"minutes", 138}, {"time", "2時間18分49秒"}}},
      {{"--video=-4000", "--audio=-448", "--size=4700000"},
       {{"case", "time"}, {"seconds", -8329}, {"minutes", -138}, {"time", "-2時間-18分-49秒"}}},
      {{"--audio=448", "--time=7199", "--size=4700000"},
       {{"case", "video"}, {"seconds", 7199}, {"minutes", 119}}},
      // A negative quantity given beside the missing one.
      {{"--video=-5000", "--audio=448", "--time=7200"},
       {{"case", "size"}, {"video", -5000}, {"size_kb", -4157703}}},
      {{"--audio=448", "--time=7200", "--size=-4700000"}, {{"case", "video"}, {"video", -5593}}},
  };
  // The rows with odd seconds show truncation toward zero: 8329 s is 138 minutes and 49 seconds
  // and gives 138, and -8329 gives -138. In the time text each part then carries its own sign.
  for (const auto& c : cases) {
    std::vector<std::string_view> args = c.args;
    args.emplace_back("--json");
    const cli::Outcome o = cli::Run(args);
    // Stops the test here because a failed run has no JSON to parse; the rows after it are not
    // tried.
    ASSERT_EQ(o.status, 0) << o.err;
    const auto got = nlohmann::json::parse(o.out);
    for (const auto& [key, value] : c.expected.items()) {
      // A key absent from the output makes at() throw, which fails the test instead of comparing
      // with null.
      EXPECT_EQ(got.at(key), value) << key << " in " << o.out;
    }
  }
}

constexpr std::string_view kAscii = "ANSI_X3.4-1968";  // nl_langinfo(CODESET) in the C locale

// The plain lines and the rejection come out in the character set passed in, whereas JSON stays
// UTF-8. The time text depends on the character set alone, the wording of messages also on the
// language.
TEST(Run, InTheLocalesCharacterSet) {
  const std::vector<std::string_view> plan = {"--audio", "448",    "--time",
                                              "2:00:00", "--size", "4700MB"};
  // One quantity given and three missing, the shortest way to a rejection.
  const std::vector<std::string_view> rejected = {"--video", "5000"};
  constexpr std::string_view kEnglishRejection =
      "set exactly one of Video, Audio, Time and Size to zero (or leave it out)";
  struct {
    std::string_view codeset;
    cli::Language language;
    // The EUC-JP and Shift_JIS bytes are split into adjacent literals because a hex escape takes
    // in every hex digit after it: \xd6 followed by the digit 0 would be read as the single escape
    // \xd60.
    std::string time;       // the time line's text
    // Left empty, it skips the check of the rejection, as for SHIFT_JIS.
    std::string rejection;  // the rejection's text after the program's name
  } const cases[] = {
      {"UTF-8", cli::Language::kJapanese, "2時間0分0秒",
       "Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい"},
      // en_US.UTF-8: the time text is the window's, the message English.
      {"UTF-8", cli::Language::kEnglish, "2時間0分0秒", std::string(kEnglishRejection)},
      {"EUC-JP", cli::Language::kJapanese,
       "2\xbb\xfe\xb4\xd6"
       "0\xca\xac"
       "0\xc9\xc3",
       "Video,Audio,Time,Size\xa4\xce\xa4\xc9\xa4\xec\xa4\xab\xa3\xb1\xa4\xc4\xa4\xc0\xa4\xb1"
       "\xa5\xbc\xa5\xed\xa4\xcb\xa4\xb7\xa4\xc6\xb7\xd7\xbb\xbb\xa4\xb7\xa4\xc6\xb2\xbc\xa4\xb5"
       "\xa4\xa4"},
      {"SHIFT_JIS", cli::Language::kJapanese,
       "2\x8e\x9e\x8a\xd4"
       "0\x95\xaa"
       "0\x95\x62",
       ""},
      {kAscii, cli::Language::kEnglish, "2h00m00s", std::string(kEnglishRejection)},
      {"ISO-8859-1", cli::Language::kEnglish, "2h00m00s", std::string(kEnglishRejection)},
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(plan, c.codeset, c.language);
    EXPECT_EQ(o.status, cli::kSolved) << c.codeset;
    // The newlines on both sides anchor the match to a whole line. Where the character set lacks
    // the Japanese signs, the expected text is the ASCII form with h, m and s.
    EXPECT_NE(o.out.find("\ntime=" + c.time + "\n"), std::string::npos) << c.codeset << o.out;
    if (!c.rejection.empty()) {
      const cli::Outcome r = cli::Run(rejected, c.codeset, c.language);
      EXPECT_EQ(r.err, "vellumbrix-calc: " + c.rejection + "\n") << c.codeset;
    }
    // JSON is UTF-8 whatever the locale.
    std::vector<std::string_view> json = plan;
    json.emplace_back("--json");
    // Parsing also proves that the bytes are valid UTF-8, since the parser throws on others.
    EXPECT_EQ(nlohmann::json::parse(cli::Run(json, c.codeset, c.language).out).at("time"),
              "2時間0分0秒")
        << c.codeset;
  }
}

// Two conditions must both hold: the locale's name says Japanese, and the character set can encode
// a sample of the Japanese texts without loss. Failing either gives English.
TEST(MessagesLanguage, JapaneseOnlyForAJapaneseLocaleThatCanShowIt) {
  struct {
    // The name counts as Japanese when it is "ja" alone or "ja" followed by an underscore, a dot
    // or an at sign. So "jam" fails on its third character, and an empty name fails at the start.
    std::string_view messages;  // the LC_MESSAGES locale's name
    std::string_view codeset;
    cli::Language language;
  } const cases[] = {
      {"ja_JP.UTF-8", "UTF-8", cli::Language::kJapanese},
      {"ja_JP.utf8", "UTF-8", cli::Language::kJapanese},
      {"ja_JP.eucJP", "EUC-JP", cli::Language::kJapanese},
      {"ja_JP.SJIS", "SHIFT_JIS", cli::Language::kJapanese},
      {"ja", "UTF-8", cli::Language::kJapanese},
      {"ja@cjknarrow", "UTF-8", cli::Language::kJapanese},
      // LC_MESSAGES Japanese, but a character set without Japanese.
      {"ja_JP.UTF-8", kAscii, cli::Language::kEnglish},
      {"ja_JP.ISO-8859-1", "ISO-8859-1", cli::Language::kEnglish},
      // A character set with Japanese, but LC_MESSAGES not Japanese.
      {"en_US.UTF-8", "UTF-8", cli::Language::kEnglish},
      {"C.UTF-8", "UTF-8", cli::Language::kEnglish},
      {"C", "EUC-JP", cli::Language::kEnglish},
      {"POSIX", kAscii, cli::Language::kEnglish},
      {"jam", "UTF-8", cli::Language::kEnglish},
      {"", "UTF-8", cli::Language::kEnglish},
  };
  // For ISO-8859-1 the strict conversion stops at the first Japanese character and reports an
  // inexact result, which turns the answer to English although the name begins with ja_.
  for (const auto& c : cases) {
    EXPECT_EQ(cli::MessagesLanguage(c.messages, c.codeset), c.language)
        << c.messages << " " << c.codeset;
  }
}

// Goes through the usage errors in Japanese. Option names and the user's own text stay as typed,
// and the hint below is translated too.
TEST(Run, EveryMessageInJapaneseWhereTheMessagesAreJapanese) {
  struct {
    std::vector<std::string_view> args;
    std::string err;  // after the program's name, up to the first line's end
  } const cases[] = {
      {{"--speed=5"}, "認識できないオプション '--speed=5' です"},
      {{"--v", "5"}, "オプション '--v' は曖昧です。候補: '--video' '--version'"},
      {{"--json=1"}, "オプション '--json' は引数を取りません"},
      {{"--overhead"}, "オプション '--overhead' には引数が必要です"},
      {{"-x"}, "無効なオプションです -- 'x'"},
      {{"--video", "fast"}, "オプション --video: 'fast' は32ビットの整数 (kbps)ではありません"},
      {{"--time", "1:75"},
       "オプション --time: '1:75' は秒数、H:MM:SS、M:SS のどれかではありません"},
      {{"--size", "4.7MB"},
       "オプション --size: '4.7MB' はKByte 数、または MB を付けた MByte 数ではありません"},
      {{"--overhead", "x"},
       "オプション --overhead: 'x' は32ビットの整数 (パーセント)ではありません"},
      {{"--json", "--json"}, "オプション --json が2回指定されています"},
      {{"--video=1", "--video=2"}, "オプション --video が2回指定されています: '2'"},
      {{"4700"}, "余分な引数 '4700' があります"},
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(c.args, "UTF-8", cli::Language::kJapanese);
    EXPECT_EQ(o.status, cli::kUsage) << c.err;
    // Compared whole, so a message that falls back to English is noticed, and so is a changed
    // hint.
    EXPECT_EQ(o.err, "vellumbrix-calc: " + c.err +
                         "\n詳しくは 'vellumbrix-calc --help' を実行してください。\n");
  }
  // Warnings on standard error are Japanese; the object's stay English.
  const std::vector<std::string_view> plan = {"--video=9600", "--audio=448", "--time=7200",
                                              "--json"};
  // Chosen to pass three limits at once: (9600 + 448) * 1024 = 10289152 bit/s together, 9600 *
  // 1024 = 9830400 bit/s for video alone, and a size above 8400 MB.
  const cli::Outcome o = cli::Run(plan, "UTF-8", cli::Language::kJapanese);
  // The order is that of DvdWarnings: multiplex, video, then size. Mbit/s are rounded half up to
  // two decimals: (10289152 + 5000) / 10000 = 1029, shown as 10.29.
  EXPECT_EQ(o.err,
            "vellumbrix-calc: 警告: 映像と音声の合計 10289152 bit/s (10.29 Mbit/s) が DVD-Video "
            "の多重化の上限 10080000 bit/s (10.08 Mbit/s) を超えています\n"
            "vellumbrix-calc: 警告: 映像 9830400 bit/s (9.83 Mbit/s) が DVD-Video の上限 9800000 "
            "bit/s (9.80 Mbit/s) を超えています\n"
            "vellumbrix-calc: 警告: 容量 9177638000 バイト (9177 MB) が最大の DVD の 8400000000 "
            "バイト (8400 MB、2層) を超えています\n");
  // Standard output must match a run with the default language byte for byte, so a program reading
  // the JSON does not see the user's language in its warnings.
  EXPECT_EQ(o.out, cli::Run(plan).out);
  // In a Japanese character set other than UTF-8.
  EXPECT_EQ(cli::Run(std::vector<std::string_view>{"-x"}, "EUC-JP", cli::Language::kJapanese).err,
            "vellumbrix-calc: \xcc\xb5\xb8\xfa\xa4\xca\xa5\xaa\xa5\xd7\xa5\xb7\xa5\xe7\xa5\xf3"
            "\xa4\xc7\xa4\xb9 -- 'x'\n"
            "\xbe\xdc\xa4\xb7\xa4\xaf\xa4\xcf 'vellumbrix-calc --help' \xa4\xf2\xbc\xc2\xb9\xd4"
            "\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3\n");
}

// An argument quoted in a message is decoded from the locale's character set and encoded into it
// again, so valid text comes back with the same bytes.
TEST(Run, ArgumentsInUsageErrorsAreReadInTheLocalesCharacterSet) {
  struct {
    std::string_view codeset;
    std::string_view arg;
    // In the ASCII row both bytes are unreadable: Utf8FromLocale makes each a replacement
    // character, and LocaleFromUtf8 writes a question mark for each. The backslash between the two
    // marks keeps them and the quote from forming a trigraph.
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
    // The first line is enough here; the hint below it holds none of the argument.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
              "vellumbrix-calc: option --video: " + c.shown + " is not a 32-bit integer (kbps)")
        << c.codeset;
  }
}

// The hours wrap at 24, so 90000 s, which is 25 hours, reads 1h00m00s, and 2147483647 s, 596523
// hours and some, reads 3h. Minutes and seconds are padded to two digits, but a negative part is
// written with its sign and no padding: -3661 gives -1h-1m-1s.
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

// The warnings are advice: the plan is still solved with status 0 and the same figures. Rows sit
// on both sides of each limit, since a value equal to the limit or below it is silent and the next
// step above it warns.
TEST(Run, WarnsOfPlansBeyondTheDvdWithoutChangingThem) {
  struct {
    std::vector<std::string_view> args;
    // Beginnings suffice because the exact figures come early. The bit/s matter in the text:
    // 9800704 and the limit 9800000 both round to 9.80 Mbit/s. A zero or negative figure is warned
    // of only for the quantity solved for, so a given time of -7200 draws a warning about the size
    // alone.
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
    // Labels failures by the row's last argument, taken before --quiet and --json are added.
    const std::string name(c.args.back());
    std::vector<std::string_view> args = c.args;
    // The same vector grows between the three runs: first as given, then with --quiet, then with
    // --quiet and --json together.
    const cli::Outcome loud = cli::Run(args);
    args.emplace_back("--quiet");
    const cli::Outcome quiet = cli::Run(args);
    args.emplace_back("--json");
    const cli::Outcome json = cli::Run(args);
    EXPECT_EQ(loud.status, cli::kSolved) << name;
    EXPECT_EQ(quiet.status, cli::kSolved) << name;
    // --quiet may silence standard error but must leave the figures untouched.
    EXPECT_EQ(loud.out, quiet.out) << name;
    EXPECT_EQ(quiet.err, "") << name;
    EXPECT_EQ(json.err, "") << name;
    // The JSON object keeps its warnings even under --quiet, which is why this run can supply the
    // full texts.
    const auto got = nlohmann::json::parse(json.out).at("warnings");
    // Must stop on a mismatch: the loop below indexes the array by the expected count, and reading
    // past the end of a constant JSON array is undefined.
    ASSERT_EQ(got.size(), c.warnings.size()) << name << " " << got.dump();
    std::string expected_err;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      const auto text = got[i].get<std::string>();
      EXPECT_TRUE(text.starts_with(c.warnings[i])) << name << ": " << text;
      // Built from the full JSON texts, so standard error has to carry the same sentences in the
      // same order, one to a line, and nothing at all when the row expects no warnings.
      expected_err += "vellumbrix-calc: warning: " + text + "\n";
    }
    EXPECT_EQ(loud.err, expected_err) << name;
  }
}

// Japanese signs take two bytes in code page 932, half-width katakana one. What cannot be read
// becomes U+FFFD and the conversion goes on.
TEST(Utf8FromCp932, ConvertsAndReplacesWhatDoesNotConvert) {
  EXPECT_EQ(cli::Utf8FromCp932("1\x8e\x9e\x8a\xd4"), "1時間");
  EXPECT_EQ(cli::Utf8FromCp932("\xb6\xbe\xd9"), "ｶｾﾙ");
  EXPECT_EQ(cli::Utf8FromCp932("a\x82"), "a\xef\xbf\xbd");  // cut lead byte
  // The last three bytes encode a surrogate, which UTF-8 forbids. No valid sequence starts at any
  // of them, so ValidUtf8 steps one byte at a time and leaves three replacements, while the valid
  // two-byte character before them is kept.
  EXPECT_EQ(cli::ValidUtf8("ok\xc3\xa9\xed\xa0\x80"),
            "ok\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
