// The built executable, run as its own process: its exit statuses, its
// streams and its locale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli.h"

extern char** environ;

namespace {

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

// Runs the executable with `args` in the C.UTF-8 locale, or with the locale
// variables `locale` instead; its standard output goes to a pipe, or to the
// file `out_path` when given.
Process Spawn(std::vector<std::string> args, std::vector<std::string> locale = {"LC_ALL=C.UTF-8"},
              const char* out_path = nullptr) {
  args.insert(args.begin(), VELLUMBRIX_CALC_EXE);
  std::vector<std::string> env_text = std::move(locale);
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view var = *e;
    if (!var.starts_with("LC_") && !var.starts_with("LANG=") && !var.starts_with("LANGUAGE=") &&
        !var.starts_with("LOCPATH=")) {
      env_text.emplace_back(var);
    }
  }
  std::vector<char*> env;
  for (auto& e : env_text) {
    env.push_back(e.data());
  }
  env.push_back(nullptr);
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
  if (out_path != nullptr) {
    posix_spawn_file_actions_addopen(&actions, 1, out_path, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  Process p;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0);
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
            "\"video_bps\":5120000,\"audio_bps\":458752,\"warnings\":[]}\n");

  const Process rejected = Spawn({"--video", "5000"});
  EXPECT_EQ(rejected.status, 1);
  EXPECT_EQ(rejected.out, "");
  EXPECT_EQ(rejected.err,
            "vellumbrix-calc: Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい\n");

  const Process usage = Spawn({"--time", "two hours"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_EQ(usage.err,
            "vellumbrix-calc: option --time: 'two hours' is not seconds, H:MM:SS or M:SS\n"
            "Try 'vellumbrix-calc --help' for more information.\n");

  const Process help = Spawn({"--bogus", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--overhead PERCENT"), std::string::npos);

  const Process version = Spawn({"--video", "1", "-V"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vellumbrix-calc 1.1.0\n");

  const Process warned = Spawn({"--time", "1:30", "--audio", "448", "--size", "4700MB"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_NE(warned.out.find("video=411209\n"), std::string::npos);
  EXPECT_TRUE(warned.err.starts_with("vellumbrix-calc: warning: video and audio together"))
      << warned.err;
}

TEST(Executable, AWriteErrorHasItsOwnStatusAndMessage) {
  for (const auto& args : {std::vector<std::string>{"--audio=448", "--time=7200", "--size=4700MB"},
                           std::vector<std::string>{"--help"}}) {
    const Process full = Spawn(args, {"LC_ALL=C"}, "/dev/full");
    EXPECT_EQ(full.status, cli::kWriteError) << args[0];
    EXPECT_EQ(full.err, "vellumbrix-calc: write error: No space left on device\n") << args[0];
  }
  // Warnings still reach standard error before the write error.
  const Process warned =
      Spawn({"--video=9600", "--audio=448", "--time=60"}, {"LC_ALL=C"}, "/dev/full");
  EXPECT_EQ(warned.status, cli::kWriteError);
  EXPECT_TRUE(warned.err.starts_with("vellumbrix-calc: warning: ")) << warned.err;
  EXPECT_TRUE(warned.err.ends_with("vellumbrix-calc: write error: No space left on device\n"));
}

TEST(Executable, FollowsTheLocale) {
  const std::vector<std::string> plan = {"--audio", "448", "--time", "2:00:00", "--size", "4700MB"};
  const Process c = Spawn(plan, {"LC_ALL=C"});
  EXPECT_NE(c.out.find("\ntime=2h00m00s\n"), std::string::npos) << c.out;
  EXPECT_EQ(Spawn({"--video", "5000"}, {"LC_ALL=C"}).err,
            "vellumbrix-calc: set exactly one of Video, Audio, Time and Size to zero (or leave it "
            "out)\n");
  // LANG decides when nothing overrides it, as setlocale reads it.
  const Process utf8 = Spawn(plan, {"LANG=C.UTF-8"});
  EXPECT_NE(utf8.out.find("\ntime=2時間0分0秒\n"), std::string::npos) << utf8.out;
  std::vector<std::string> json = plan;
  json.emplace_back("--json");
  EXPECT_EQ(nlohmann::json::parse(Spawn(json, {"LC_ALL=C"}).out).at("time"), "2時間0分0秒");
}

// A Japanese locale of another character set, built for the test with
// localedef into a folder of its own (LOCPATH), so that nothing is installed.
TEST(Executable, InAnEucJpLocale) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellumbrix-locale-XXXXXX");
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string command =
      "localedef -i ja_JP -f EUC-JP '" + (folder / "ja_JP.EUC-JP").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "localedef cannot build ja_JP.EUC-JP here";
  }
  const std::vector<std::string> locale = {"LOCPATH=" + folder.string(), "LC_ALL=ja_JP.EUC-JP"};
  const Process plan = Spawn({"--audio", "448", "--time", "7200", "--size", "4700MB"}, locale);
  EXPECT_NE(plan.out.find("\ntime=2\xbb\xfe\xb4\xd6"
                          "0\xca\xac"
                          "0\xc9\xc3\n"),
            std::string::npos)
      << plan.out;
  const Process rejected = Spawn({"--video", "5000"}, locale);
  EXPECT_TRUE(rejected.err.starts_with("vellumbrix-calc: Video,Audio,Time,Size\xa4\xce"))
      << rejected.err;
  const Process json =
      Spawn({"--audio", "448", "--time", "7200", "--size", "4700MB", "--json"}, locale);
  EXPECT_EQ(nlohmann::json::parse(json.out).at("time"), "2時間0分0秒");
  std::filesystem::remove_all(folder);
}

}  // namespace
