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
#include <tuple>
#include <vector>

#include "cli/cli.h"

// POSIX leaves this declaration to the program. Spawn copies the environment from it.
extern char** environ;

namespace {

// What one finished run leaves behind; each stream that was sent elsewhere stays an empty string.
struct Process {
  // The exit status, or -1 when a signal ended the process, so a crash cannot pass for one of the
  // program's own statuses.
  int status = -1;
  std::string out;
  std::string err;
};

// Reads a pipe to its end and closes it, so the caller must not use the descriptor again. The end
// comes only when no process holds the writing side open any more.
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

// For Spawn: a stream that is closed when the program starts.
constexpr const char* kClosed = "(closed)";

// Runs the executable with `args` in the C.UTF-8 locale, or with the locale
// variables `locale` instead; its standard output and error go to pipes, or
// to the files `out_path` and `err_path` when given, or nowhere (kClosed).
Process Spawn(std::vector<std::string> args, std::vector<std::string> locale = {"LC_ALL=C.UTF-8"},
              const char* out_path = nullptr, const char* err_path = nullptr) {
  // The path goes first as argv[0] and is also the file that posix_spawn starts; no search along
  // PATH takes place.
  args.insert(args.begin(), VELLUMBRIX_CALC_EXE);
  std::vector<std::string> env_text = std::move(locale);
  // The environment is inherited except for the variables that choose a locale or change how
  // options are parsed. Otherwise the settings of whoever runs the tests would mix with those the
  // test asks for.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view var = *e;
    if (!var.starts_with("LC_") && !var.starts_with("LANG=") && !var.starts_with("LANGUAGE=") &&
        !var.starts_with("LOCPATH=") && !var.starts_with("POSIXLY_CORRECT=")) {
      env_text.emplace_back(var);
    }
  }
  // The pointers lead into the strings of env_text, so that vector must be complete before this
  // loop and must outlive the spawn. The same holds for args and argv below.
  std::vector<char*> env;
  for (auto& e : env_text) {
    env.push_back(e.data());
  }
  // Both arrays end with a null pointer, which is how the new process finds their length.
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
  // Plans what the child does with descriptors 1 and 2 before the program starts; nothing is
  // redirected in the test process itself.
  for (const auto& [fd, path, pipe_end] :
       {std::tuple{1, out_path, out[1]}, {2, err_path, err[1]}}) {
    // Compares addresses, not text, so a caller has to pass kClosed itself. The test comes before
    // the one for a path because kClosed is not null either.
    if (path == kClosed) {
      posix_spawn_file_actions_addclose(&actions, fd);
    } else if (path != nullptr) {
      // Without O_CREAT the file must exist already, as /dev/full does.
      posix_spawn_file_actions_addopen(&actions, fd, path, O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions, pipe_end, fd);
    }
  }
  // The child has no use for the reading ends. If it kept them, a write after the parent stopped
  // reading would not be noticed.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  Process p;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the writing ends have to go before Drain. While they are open the pipes
  // never reach their end, and the read would wait for ever.
  close(out[1]);
  close(err[1]);
  p.err = Drain(err[0]);  // small outputs: no deadlock between the two pipes
  p.out = Drain(out[0]);
  int wstatus = 0;
  // Collects the child after its output is read, which also keeps it from staying behind as a
  // zombie.
  waitpid(pid, &wstatus, 0);
  p.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return p;
}

// Checks through a real process that the statuses are the numbers 0, 1 and 2 seen by a shell, and
// that each kind of text goes to its own stream.
TEST(Executable, ExitStatusesAndBothOutputForms) {
  const Process lines = Spawn({"--video", "5000", "--audio", "448", "--size", "4700000"});
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines.out,
            "case=time\nvideo=5000\naudio=448\nseconds=6800\nminutes=113\n"
            "time=1時間53分20秒\nsize_kb=4700000\nsize_mb=4700\n"
            "video_bps=5120000\naudio_bps=458752\n");

  const Process json = Spawn({"--json", "--video=5000", "--audio=448", "--time=7200"});
  EXPECT_EQ(json.status, 0);
  // Compared as text and not parsed, so the order of the keys, the missing spaces and the final
  // newline are fixed as well. The warnings key is present even when its list is empty.
  EXPECT_EQ(json.out,
            "{\"case\":\"size\",\"video\":5000,\"audio\":448,\"seconds\":7200,\"minutes\":120,"
            "\"time\":\"2時間0分0秒\",\"size_kb\":4976092,\"size_mb\":4976,"
            "\"video_bps\":5120000,\"audio_bps\":458752,\"warnings\":[]}\n");

  const Process rejected = Spawn({"--video", "5000"});
  EXPECT_EQ(rejected.status, 1);
  EXPECT_EQ(rejected.out, "");
  EXPECT_EQ(rejected.err,
            "vellumbrix-calc: set exactly one of Video, Audio, Time and Size to zero (or leave it "
            "out)\n");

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

  // 1:30 is read as M:SS, 90 seconds, which squeezes 4700 MB into a bitrate of 411209 kbps. The
  // run still succeeds and prints the figure, with warnings beside it.
  const Process warned = Spawn({"--time", "1:30", "--audio", "448", "--size", "4700MB"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_NE(warned.out.find("video=411209\n"), std::string::npos);
  EXPECT_TRUE(warned.err.starts_with("vellumbrix-calc: warning: video and audio together"))
      << warned.err;
}

// Output that cannot be written turns a success into a write error, but a run that has already
// failed keeps its own status. The rows combine full and closed streams with each kind of result.
TEST(Executable, AFailedWriteFailsTheRunButNotAUsageError) {
  const std::vector<std::string> plan = {"--audio=448", "--time=7200", "--size=4700MB"};
  const std::vector<std::string> warned = {"--video=9600", "--audio=448", "--time=60"};
  const std::vector<std::string> help = {"--help"};
  const std::vector<std::string> usage = {"--bogus"};
  const std::vector<std::string> rejected = {"--video=5000"};
  // On Linux, /dev/full opens normally and refuses each write with the error for a full disk. A
  // closed descriptor gives the other text below.
  constexpr std::string_view kFull = "vellumbrix-calc: write error: No space left on device\n";
  constexpr std::string_view kClosedOut = "vellumbrix-calc: write error: Bad file descriptor\n";
  struct {
    const char* name;
    std::vector<std::string> args;
    const char* out;  // as for Spawn
    const char* err;
    int status;
    // Both strings can be the same line, as when the write error is the whole message. Where
    // warnings come first, the beginning and the end differ and so prove the order.
    std::string_view err_start;  // what standard error begins with, when a pipe
    std::string_view err_end;    // and ends with
  } const cases[] = {
      {"solved, stdout full", plan, "/dev/full", nullptr, cli::kWriteError, kFull, kFull},
      {"help, stdout full", help, "/dev/full", nullptr, cli::kWriteError, kFull, kFull},
      // Warnings still reach standard error before the write error.
      {"warned, stdout full", warned, "/dev/full", nullptr, cli::kWriteError,
       "vellumbrix-calc: warning: ", kFull},
      {"solved, stdout closed", plan, kClosed, nullptr, cli::kWriteError, kClosedOut, kClosedOut},
      {"help, stdout closed", help, kClosed, nullptr, cli::kWriteError, kClosedOut, kClosedOut},
      // Nothing to write on standard output: nothing fails there.
      {"usage, stdout closed", usage, kClosed, nullptr, cli::kUsage,
       "vellumbrix-calc: unrecognized option '--bogus'\n", "for more information.\n"},
      {"rejected, stdout closed", rejected, kClosed, nullptr, cli::kRejected,
       "vellumbrix-calc: ", "(or leave it out)\n"},
      // Standard error lost: a success fails, any other status stays.
      {"warned, stderr full", warned, nullptr, "/dev/full", cli::kWriteError, "", ""},
      {"warned, stderr closed", warned, nullptr, kClosed, cli::kWriteError, "", ""},
      {"usage, stderr full", usage, nullptr, "/dev/full", cli::kUsage, "", ""},
      {"usage, stderr closed", usage, kClosed, kClosed, cli::kUsage, "", ""},
      {"rejected, stderr full", rejected, nullptr, "/dev/full", cli::kRejected, "", ""},
      {"solved without a word, stderr closed", plan, nullptr, kClosed, cli::kSolved, "", ""},
  };
  for (const auto& c : cases) {
    // The C locale keeps the system's error texts in English, as the expected strings have them.
    const Process p = Spawn(c.args, {"LC_ALL=C"}, c.out, c.err);
    EXPECT_EQ(p.status, c.status) << c.name;
    EXPECT_TRUE(p.err.starts_with(c.err_start)) << c.name << ": " << p.err;
    EXPECT_TRUE(p.err.ends_with(c.err_end)) << c.name << ": " << p.err;
    // With standard error sent elsewhere the pipe must be empty, and the empty beginning and end
    // in those rows match without proving anything.
    if (c.err != nullptr) {
      EXPECT_EQ(p.err, "") << c.name;
    }
    // A closed standard error does no harm to a run that has nothing to say there: the figures
    // still come out.
    if (c.out == nullptr && c.status == cli::kSolved) {
      EXPECT_NE(p.out.find("video=4697\n"), std::string::npos) << c.name << ": " << p.out;
    }
  }
}

// Here the locale comes from the environment of the process, not from arguments as in the
// in-process tests. C gives the ASCII time text, C.UTF-8 the Japanese one, and JSON has the
// Japanese one even in C.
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

// GNU option parsing normally looks past plain arguments and so finds --help after 4700. With
// POSIXLY_CORRECT set it stops at 4700, --help becomes a plain argument, and the first of them is
// reported.
TEST(Executable, PosixlyCorrectEndsTheOptionsAtTheFirstArgument) {
  const std::vector<std::string> args = {"--audio=448", "4700", "--help"};
  const Process gnu = Spawn(args);
  EXPECT_EQ(gnu.status, 0);
  EXPECT_TRUE(gnu.out.starts_with("Usage: vellumbrix-calc")) << gnu.out;
  const Process posix = Spawn(args, {"LC_ALL=C.UTF-8", "POSIXLY_CORRECT=1"});
  EXPECT_EQ(posix.status, cli::kUsage);
  EXPECT_TRUE(posix.err.starts_with("vellumbrix-calc: unexpected argument '4700'\n")) << posix.err;
}

// Locales built for the tests with localedef into a folder of their own
// (LOCPATH), so that nothing is installed: a Japanese one in UTF-8 and in
// EUC-JP, and an English one in UTF-8.
class InBuiltLocales : public testing::Test {
 protected:
  // Runs once before the tests of this class, as building locales is slow.
  static void SetUpTestSuite() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a string that can be
    // changed, and the string holds the real folder afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vellumbrix-locale-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    for (const auto& [input, charmap] :
         {std::pair{"ja_JP", "EUC-JP"}, {"ja_JP", "UTF-8"}, {"en_US", "UTF-8"}}) {
      const std::string name = std::string(input) + "." + charmap;
      // The folder's name is quoted for the shell in case the temporary path has spaces. The
      // output is discarded because a failure shows in the exit status.
      const std::string command = std::string("localedef -i ") + input + " -f " + charmap + " '" +
                                  (folder_ / name).string() + "' >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) {
        missing_ = name;
      }
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
  // A machine without localedef or its source files skips these tests instead of failing them.
  void SetUp() override {
    if (!missing_.empty()) {
      GTEST_SKIP() << "localedef cannot build " << missing_ << " here";
    }
  }
  // Adds the folder to a case's variables. Spawn drops an inherited LOCPATH, so the child looks in
  // this one.
  static std::vector<std::string> Locale(std::vector<std::string> variables) {
    variables.push_back("LOCPATH=" + folder_.string());
    return variables;
  }

 private:
  // Static because the set-up for the whole suite fills it, while each test gets a fresh object of
  // the class.
  static inline std::filesystem::path folder_;
  static inline std::string missing_;
};

// Two choices are separated here: the character set decides how the time is written, and
// LC_MESSAGES decides the language of messages, provided the character set can show Japanese.
TEST_F(InBuiltLocales, TimeByTheCharacterSetMessagesByLcMessages) {
  const std::string ja_time = "\ntime=2時間0分0秒\n";
  const std::string euc_time =
      "\ntime=2\xbb\xfe\xb4\xd6"
      "0\xca\xac"
      "0\xc9\xc3\n";
  const std::string ascii_time = "\ntime=2h00m00s\n";
  const std::string ja_rejection = "vellumbrix-calc: Video,Audio,Time,Sizeのどれか１つ";
  const std::string euc_rejection = "vellumbrix-calc: Video,Audio,Time,Size\xa4\xce";
  const std::string en_rejection = "vellumbrix-calc: set exactly one of Video";
  const std::string ja_usage = "vellumbrix-calc: 無効なオプションです -- 'x'\n詳しくは";
  const std::string euc_usage = "vellumbrix-calc: \xcc\xb5\xb8\xfa";
  const std::string en_usage = "vellumbrix-calc: invalid option -- 'x'\nTry ";
  // The rows follow the order in which a locale is looked up: LC_ALL beats LC_MESSAGES, which
  // beats LANG. So Japanese messages asked for under LC_ALL=en_US.UTF-8 stay English, and under
  // LANG=C they do so because the character set is ASCII.
  struct {
    std::vector<std::string> locale;
    std::string time, rejection, usage;
  } const cases[] = {
      {{"LANG=ja_JP.UTF-8"}, ja_time, ja_rejection, ja_usage},
      {{"LC_ALL=ja_JP.EUC-JP"}, euc_time, euc_rejection, euc_usage},
      {{"LANG=en_US.UTF-8"}, ja_time, en_rejection, en_usage},
      {{"LC_ALL=C.UTF-8"}, ja_time, en_rejection, en_usage},
      {{"LANG=ja_JP.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, ja_time, en_rejection, en_usage},
      {{"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, ja_time, ja_rejection, ja_usage},
      {{"LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, ascii_time, en_rejection, en_usage},
      {{"LC_ALL=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, ja_time, en_rejection, en_usage},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> locale = Locale(c.locale);
    const std::string name = c.locale.back();
    const Process plan = Spawn({"--audio", "448", "--time", "7200", "--size", "4700MB"}, locale);
    EXPECT_NE(plan.out.find(c.time), std::string::npos) << name << ": " << plan.out;
    const Process rejected = Spawn({"--video", "5000"}, locale);
    // Beginnings are enough to tell the languages and the encodings apart; the in-process tests
    // compare the full texts.
    EXPECT_TRUE(rejected.err.starts_with(c.rejection)) << name << ": " << rejected.err;
    const Process usage = Spawn({"-x"}, locale);
    EXPECT_TRUE(usage.err.starts_with(c.usage)) << name << ": " << usage.err;
    const Process json =
        Spawn({"--audio", "448", "--time", "7200", "--size", "4700MB", "--json"}, locale);
    // Whatever the row's locale, EUC-JP included, the JSON holds the same UTF-8 time text.
    EXPECT_EQ(nlohmann::json::parse(json.out).at("time"), "2時間0分0秒") << name;
  }
}

}  // namespace
