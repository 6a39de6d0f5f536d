#include "cli/cli.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

TEST(ParseInt32, SignedDecimalThatFits) {
  EXPECT_EQ(cli::ParseInt32("0"), 0);
  EXPECT_EQ(cli::ParseInt32("-448"), -448);
  EXPECT_EQ(cli::ParseInt32("2147483647"), 2147483647);
  EXPECT_EQ(cli::ParseInt32("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(cli::ParseInt32("000000000000000000042"), 42);
  for (const char* bad : {"", "-", "+5", "2147483648", "-2147483649", "99999999999999999999",
                          "12abc", " 5", "5 ", "1.5", "0x10", "--5"}) {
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
  for (const char* bad : {"1:60", "1:5", "1:005", "1:00:60", "1:60:00", ":00", "1:", "1::00",
                          "1:00:00:00", "-1:00", "596523:14:08", "1:0a", "a:00"}) {
    EXPECT_EQ(cli::ParseSeconds(bad), std::nullopt) << bad;
  }
}

TEST(ParseSize, KByteOrMByte) {
  EXPECT_EQ(cli::ParseSize("4700000"), 4700000);
  EXPECT_EQ(cli::ParseSize("4700MB"), 4700000);
  EXPECT_EQ(cli::ParseSize("4700mb"), 4700000);
  EXPECT_EQ(cli::ParseSize("-5MB"), -5000);
  EXPECT_EQ(cli::ParseSize("2147483MB"), 2147483000);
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
  };
  for (const auto& c : cases) {
    const cli::Outcome o = cli::Run(c.args);
    EXPECT_EQ(o.status, 2) << c.expected;
    EXPECT_EQ(o.out, "") << c.expected;
    EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
  }
}

TEST(Run, RejectionWhenNotExactlyOneZero) {
  for (const auto& o : {RunArgs({}), RunArgs({"--video", "0", "--audio", "448"}),
                        RunArgs({"--video=5000", "--audio=448", "--time=7200", "--size=4700MB"})}) {
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい\n");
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

// The built executable, run as its own process.
struct Process {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Drain(int fd) {
  std::string text;
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

Process Spawn(std::vector<std::string> args) {
  args.insert(args.begin(), VELLUMBRIX_CALC_EXE);
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  Process p;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  p.err = Drain(err[0]);  // small outputs: no deadlock between the two pipes
  p.out = Drain(out[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  p.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return p;
}

TEST(Executable, ExitStatusesAndBothOutputForms) {
  const Process lines = Spawn({"--video", "5000", "--audio", "448", "--size", "4700000"});
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines.out,
            "case=time\nvideo=5000\naudio=448\nseconds=6800\nminutes=113\n"
            "time=1時間53分20秒\nsize_kb=4700000\nsize_mb=4700\n"
            "video_bps=5120000\naudio_bps=458752\n");

  const Process json = Spawn({"--json", "--video=5000", "--audio=448", "--time=7200"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out,
            "{\"case\":\"size\",\"video\":5000,\"audio\":448,\"seconds\":7200,\"minutes\":120,"
            "\"time\":\"2時間0分0秒\",\"size_kb\":4976092,\"size_mb\":4976,"
            "\"video_bps\":5120000,\"audio_bps\":458752}\n");

  const Process rejected = Spawn({"--video", "5000"});
  EXPECT_EQ(rejected.status, 1);
  EXPECT_EQ(rejected.out, "");
  EXPECT_EQ(rejected.err, "Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい\n");

  const Process usage = Spawn({"--time", "two hours"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("--time: 'two hours'"), std::string::npos) << usage.err;

  const Process help = Spawn({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--overhead PERCENT"), std::string::npos);

  const Process version = Spawn({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vellumbrix-calc 1.1.0\n");
}

TEST(Utf8FromCp932, ConvertsAndReplacesWhatDoesNotConvert) {
  EXPECT_EQ(cli::Utf8FromCp932("1\x8e\x9e\x8a\xd4"), "1時間");
  EXPECT_EQ(cli::Utf8FromCp932("\xb6\xbe\xd9"), "ｶｾﾙ");
  EXPECT_EQ(cli::Utf8FromCp932("a\x82"), "a\xef\xbf\xbd");  // cut lead byte
  EXPECT_EQ(cli::ValidUtf8("ok\xc3\xa9\xed\xa0\x80"),
            "ok\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
