// The stress helper for the profile engine: saves the six values of section
// "Value" the way the application does (six key writes, each replacing the
// file), and drives the three stress runs of stress_settings.sh.
//
//   settings_writer save <path> <pass>
//       Writes Video, Audio, Time, Size, Hosei, Per = Value(pass, key) in turn;
//       with <pass> of the form "wait:<n>", first waits for stdin to close.
//       Exits 0 when every write succeeded.
//   settings_writer kill <path> <kills>
//       Saves pass 0, then <kills> times starts a save of the next pass and
//       kills it with SIGKILL after a random delay; after each kill checks
//       that the file is whole and every key holds its old or its new value,
//       the new ones being a prefix of the save.
//   settings_writer kill-in-place <path> <kills>
//       The same with a second link to the file, so that saves write it in
//       place; after each kill the file must be a state of the save or a
//       write cut at some byte (the new text before it, the old after).
//   settings_writer concurrent <path> <writers>
//       Starts <writers> saves that begin together; afterwards every key must
//       hold one of the written values and the file must be whole.
//   settings_writer concurrent-in-place <path> <writers>
//       The same with a second link to the file, so that saves write it in
//       place.
//   settings_writer read <path> <MB>...
//       Fills <path> with random bytes and times reading the six keys from
//       its first <MB> megabytes, for each size given.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "settings/settings.h"
#include "ui/saved_values.h"

extern char** environ;

namespace {

constexpr std::string_view kSection = settings::kSection;
// The saved values' keys, in the order the application writes them.
constexpr auto kKeys = [] {
  std::array<std::string_view, ui::kSavedValues.size()> keys{};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    keys[k] = ui::kSavedValues[k].key;
  }
  return keys;
}();

// The value pass `pass` gives key number `key`: distinct for every pass and
// key, and of a length that changes with the pass, so a cut line shows.
std::string Value(long pass, std::size_t key) {
  return std::to_string(pass * 7919 + static_cast<long>(key)) +
         std::string(static_cast<std::size_t>(pass % 5), '0') + "x";
}

std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

void WaitForStdinToClose() {
  char buffer[64];
  while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
}

int Save(const std::string& path, std::string_view pass_arg) {
  if (pass_arg.starts_with("wait:")) {
    WaitForStdinToClose();
    pass_arg.remove_prefix(5);
  }
  const long pass = std::strtol(std::string(pass_arg).c_str(), nullptr, 10);
  bool ok = true;
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    ok = platform::WritePrivateProfileString(kSection, kKeys[k], Value(pass, k), path) && ok;
  }
  return ok ? 0 : 1;
}

std::string SelfPath() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) {
    std::perror("readlink /proc/self/exe");
    std::exit(2);
  }
  return {buffer, static_cast<std::size_t>(n)};
}

// Starts "<self> save <path> <pass>"; with `stdin_fd`, that is its stdin.
pid_t StartSave(const std::string& path, const std::string& pass, int stdin_fd = -1) {
  static const std::string self = SelfPath();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdin_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdin_fd, STDIN_FILENO);
  }
  std::vector<std::string> args = {self, "save", path, pass};
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "posix_spawn: %s\n", std::strerror(rc));
    std::exit(2);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return status;
}

// The keys' values as the file holds them, when the file is whole: the
// header and the six key lines, in order, each ending in CR LF. nullopt
// (with a reason) otherwise.
std::optional<std::array<std::string, 6>> WholeFile(const std::string& text, std::string& why) {
  std::array<std::string, 6> values;
  std::string_view rest = text;
  const auto take_line = [&](std::string& line) {
    const std::size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) {
      return false;
    }
    line = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    return true;
  };
  std::string header = "[";
  header.append(kSection).append("]");
  std::string line;
  if (!take_line(line) || line != header) {
    why = "no header line";
    return std::nullopt;
  }
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    std::string prefix(kKeys[k]);
    prefix += '=';
    if (!take_line(line) || !line.starts_with(prefix)) {
      why = "line " + std::to_string(k + 2) + " is not a whole " + std::string(kKeys[k]) + " line";
      return std::nullopt;
    }
    values[k] = line.substr(prefix.size());
  }
  if (!rest.empty()) {
    why = "bytes after the last line";
    return std::nullopt;
  }
  return values;
}

// The files a writer left beside `path`: anything named after it (a
// temporary ".<name>.tmp", a "<name>.lock", ...).
int Leftovers(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  int count = 0;
  DIR* dir = ::opendir(folder.c_str());
  while (const dirent* entry = dir != nullptr ? ::readdir(dir) : nullptr) {
    const std::string_view entry_name(entry->d_name);
    count +=
        entry_name != name && (entry_name.starts_with(name) || entry_name.starts_with("." + name))
            ? 1
            : 0;
  }
  if (dir != nullptr) {
    ::closedir(dir);
  }
  return count;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

int KillTest(const std::string& path, int kills) {
  ::unlink(path.c_str());
  if (Wait(StartSave(path, "0")) != 0) {
    std::fprintf(stderr, "the first save failed\n");
    return 1;
  }
  // How long one whole save takes (the median of a few), to spread the
  // kills over it; measured again every 100 kills, as the disk's speed
  // changes with what else the machine does.
  long pass = 0;
  const auto measure_save = [&] {
    std::vector<double> saves;
    for (int i = 0; i < 5; ++i) {
      const auto start = std::chrono::steady_clock::now();
      Wait(StartSave(path, std::to_string(++pass)));
      saves.push_back(Seconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(saves.begin(), saves.end());
    return saves[saves.size() / 2];
  };
  std::mt19937_64 random(20240229);
  double save_time = 0;
  double shortest = 1e30;
  double longest = 0;
  std::map<int, int> outcomes;  // keys holding the new value -> kills
  int before_exit = 0;
  int leftovers_seen = 0;
  int max_leftovers = 0;
  for (int i = 0; i < kills; ++i) {
    if (i % 100 == 0) {
      save_time = measure_save();
      shortest = std::min(shortest, save_time);
      longest = std::max(longest, save_time);
    }
    std::uniform_real_distribution<double> delay(0.0, save_time);
    const long old_pass = pass;
    const long new_pass = ++pass;
    const pid_t pid = StartSave(path, std::to_string(new_pass));
    const double wait = delay(random);
    timespec ts{static_cast<time_t>(wait),
                static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
    ::nanosleep(&ts, nullptr);
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    if (WIFSIGNALED(status)) {
      ++before_exit;
    }
    const int left = Leftovers(path);
    leftovers_seen += left > 0 ? 1 : 0;
    max_leftovers = std::max(max_leftovers, left);
    const std::optional<std::string> text = ReadWhole(path);
    std::string why;
    const auto values = text ? WholeFile(*text, why) : std::nullopt;
    if (!values) {
      std::fprintf(stderr, "kill %d: the file is not whole: %s\n", i,
                   text ? why.c_str() : "missing");
      return 1;
    }
    int fresh = 0;
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      const std::string read = platform::GetPrivateProfileString(kSection, kKeys[k], "", 256, path);
      if (read != (*values)[k]) {
        std::fprintf(stderr, "kill %d: %s reads \"%s\", the file says \"%s\"\n", i,
                     std::string(kKeys[k]).c_str(), read.c_str(), (*values)[k].c_str());
        return 1;
      }
      const bool is_new = read == Value(new_pass, k);
      if (!is_new && read != Value(old_pass, k)) {
        std::fprintf(stderr, "kill %d: %s holds \"%s\", neither old nor new\n", i,
                     std::string(kKeys[k]).c_str(), read.c_str());
        return 1;
      }
      if (is_new && static_cast<std::size_t>(fresh) != k) {
        std::fprintf(stderr, "kill %d: the new values are not a prefix of the save\n", i);
        return 1;
      }
      fresh += is_new ? 1 : 0;
    }
    ++outcomes[fresh];
    // The next save goes on from what the file holds: finish this pass.
    if (Wait(StartSave(path, std::to_string(new_pass))) != 0) {
      std::fprintf(stderr, "kill %d: the save after the kill failed\n", i);
      return 1;
    }
    if (Leftovers(path) != 0) {
      std::fprintf(stderr, "kill %d: a temporary file survived the next save\n", i);
      return 1;
    }
  }
  std::printf(
      "kill: %d kills, each at a random delay of 0 to one whole save's time (%.1f to %.1f ms"
      " over the run); %d writers killed before they exited\n",
      kills, shortest * 1e3, longest * 1e3, before_exit);
  std::printf("kill: keys holding the new value after the kill:");
  for (int k = 0; k <= 6; ++k) {
    std::printf(" %d:%d", k, outcomes[k]);
  }
  std::printf("\nkill: every file whole, every key old or new, new keys a prefix of the save\n");
  std::printf(
      "kill: temporary file left by the killed writer after %d kills (at most %d), "
      "each removed by the next save\n",
      leftovers_seen, max_leftovers);
  return 0;
}

// The file after the first `fresh` keys of a save of `new_pass` over a file
// of `old_pass`.
std::string SaveState(long old_pass, long new_pass, std::size_t fresh) {
  std::string text = "[";
  text.append(kSection).append("]\r\n");
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    text.append(kKeys[k]).append("=").append(Value(k < fresh ? new_pass : old_pass, k));
    text.append("\r\n");
  }
  return text;
}

// Whether `text` is what a write in place from `before` to `after` can leave
// when cut: `after` up to some byte, `before` from there on (or `after`
// whole).
bool CutInPlace(const std::string& text, const std::string& before, const std::string& after) {
  for (std::size_t k = 0; k <= after.size(); ++k) {
    if (text.size() == std::max(k, before.size()) && text.compare(0, k, after, 0, k) == 0 &&
        (k >= before.size() || text.compare(k, std::string::npos, before, k) == 0)) {
      return true;
    }
  }
  return text == after;
}

// As KillTest, with a second link to the file, so that every save writes it
// in place: a kill may cut a write, which must leave the new text up to some
// byte and the old text from there on.
int KillInPlaceTest(const std::string& path, int kills) {
  ::unlink(path.c_str());
  const std::string link = path.substr(0, path.rfind('/') + 1) + "link-to-settings";
  ::unlink(link.c_str());
  if (Wait(StartSave(path, "0")) != 0 || ::link(path.c_str(), link.c_str()) != 0) {
    std::fprintf(stderr, "the first save failed\n");
    return 1;
  }
  std::mt19937_64 random(20240301);
  long pass = 0;
  int whole = 0;
  int cut = 0;
  double save_time = 0;
  for (int i = 0; i < kills; ++i) {
    if (i % 100 == 0) {
      const auto start = std::chrono::steady_clock::now();
      Wait(StartSave(path, std::to_string(++pass)));
      save_time = Seconds(std::chrono::steady_clock::now() - start);
    }
    const long old_pass = pass;
    const long new_pass = ++pass;
    std::uniform_real_distribution<double> delay(0.0, save_time);
    const pid_t pid = StartSave(path, std::to_string(new_pass));
    const double wait = delay(random);
    timespec ts{static_cast<time_t>(wait),
                static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
    ::nanosleep(&ts, nullptr);
    ::kill(pid, SIGKILL);
    Wait(pid);
    const std::string text = ReadWhole(path).value_or("");
    bool explained = false;
    for (std::size_t j = 0; j <= kKeys.size() && !explained; ++j) {
      if (text == SaveState(old_pass, new_pass, j)) {
        explained = true;
        ++whole;
      }
    }
    for (std::size_t j = 1; j <= kKeys.size() && !explained; ++j) {
      if (CutInPlace(text, SaveState(old_pass, new_pass, j - 1),
                     SaveState(old_pass, new_pass, j))) {
        explained = true;
        ++cut;
      }
    }
    if (!explained) {
      std::fprintf(stderr,
                   "kill %d: the file is neither a state of the save nor a cut write:\n%s\n", i,
                   text.c_str());
      return 1;
    }
    struct stat a {};
    struct stat b {};
    if (::stat(path.c_str(), &a) != 0 || ::stat(link.c_str(), &b) != 0 || a.st_ino != b.st_ino) {
      std::fprintf(stderr, "kill %d: the link was broken\n", i);
      return 1;
    }
    // Start the next round from a whole file again, through the same inode.
    const std::string state = SaveState(new_pass, new_pass, 0);
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || ::write(fd, state.data(), state.size()) != static_cast<ssize_t>(state.size())) {
      std::fprintf(stderr, "kill %d: cannot restore the file\n", i);
      return 1;
    }
    ::close(fd);
  }
  std::printf(
      "kill-in-place: %d kills over saves of %.1f ms; %d left a whole state of the save, %d a write"
      " cut at some byte (new text before it, old after); link kept, nothing else\n",
      kills, save_time * 1e3, whole, cut);
  ::unlink(link.c_str());
  return 0;
}

int Concurrent(const std::string& path, int writers, bool linked) {
  ::unlink(path.c_str());
  const std::string link = path.substr(0, path.rfind('/') + 1) + "link-to-settings";
  if (linked) {
    // An empty file with a second link: every save writes it in place.
    ::unlink(link.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::link(path.c_str(), link.c_str()) != 0) {
      std::perror("link");
      return 2;
    }
    ::close(fd);
  }
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0) {  // only the writers' stdin stays open
    std::perror("pipe");
    return 2;
  }
  std::vector<pid_t> pids;
  for (int w = 1; w <= writers; ++w) {
    pids.push_back(StartSave(path, "wait:" + std::to_string(w), gate[0]));
  }
  ::close(gate[0]);
  const auto start = std::chrono::steady_clock::now();
  ::close(gate[1]);  // all start now
  int failed = 0;
  for (const pid_t pid : pids) {
    const int status = Wait(pid);
    failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
  }
  const double elapsed = Seconds(std::chrono::steady_clock::now() - start);
  const std::optional<std::string> text = ReadWhole(path);
  std::string why;
  const auto values = text ? WholeFile(*text, why) : std::nullopt;
  if (failed != 0 || !values) {
    std::fprintf(stderr, "concurrent: %d writers failed; file %s\n", failed,
                 values ? "whole" : why.c_str());
    return 1;
  }
  std::vector<long> from;
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    long who = 0;
    for (long w = 1; w <= writers && who == 0; ++w) {
      who = (*values)[k] == Value(w, k) ? w : 0;
    }
    if (who == 0) {
      std::fprintf(stderr, "concurrent: %s holds \"%s\", which no writer wrote\n",
                   std::string(kKeys[k]).c_str(), (*values)[k].c_str());
      return 1;
    }
    from.push_back(who);
  }
  std::printf(
      "concurrent%s: %d writers x 6 keys in %.2f s, all succeeded; file whole, no cut line;"
      " keys from writers",
      linked ? " (in place)" : "", writers, elapsed);
  if (linked) {
    ::unlink(link.c_str());
  }
  for (const long w : from) {
    std::printf(" %ld", w);
  }
  std::printf("; %d temporary files left\n", Leftovers(path));
  return Leftovers(path) == 0 ? 0 : 1;
}

// Reads the whole file in one go into a string of its size, as a baseline
// for the engine's reads.
std::size_t PlainRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    return 0;
  }
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t size = 0;
  ssize_t n = 0;
  while ((n = ::read(fd, text.data() + size, text.size() - size)) > 0) {
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return size;
}

// Keeps the timed results alive.
volatile std::int64_t g_sink = 0;

int ReadTiming(const std::string& path, const std::vector<long>& sizes_mb) {
  const long largest = *std::max_element(sizes_mb.begin(), sizes_mb.end());
  std::mt19937_64 random(42);
  std::string bytes(static_cast<std::size_t>(largest) * 1000000, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random() & 0xFFU);
  }
  // The smallest of several runs of `work`, in seconds.
  const auto fastest = [](const auto& work) {
    double best = 1e30;
    for (int repeat = 0; repeat < 15; ++repeat) {
      const auto start = std::chrono::steady_clock::now();
      work();
      best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
  };
  for (const long mb : sizes_mb) {
    {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      const std::size_t n = static_cast<std::size_t>(mb) * 1000000;
      if (fd < 0 || ::write(fd, bytes.data(), n) != static_cast<ssize_t>(n)) {
        std::perror("writing the random file");
        return 2;
      }
      ::close(fd);
    }
    const double engine = fastest([&] {
      for (const std::string_view key : kKeys) {
        g_sink = g_sink + platform::GetPrivateProfileInt(kSection, key, 1, path);
      }
    });
    const double plain = fastest([&] {
      for (std::size_t k = 0; k < kKeys.size(); ++k) {
        g_sink = g_sink + static_cast<std::int64_t>(PlainRead(path));
      }
    });
    std::printf(
        "read: %2ld MB of random bytes, six keys: %7.2f ms (%5.2f ms per MB); six plain"
        " reads of the file %6.2f ms, so the engine's own share %6.2f ms (%5.2f ms per MB)\n",
        mb, engine * 1e3, engine * 1e3 / static_cast<double>(mb), plain * 1e3,
        (engine - plain) * 1e3, (engine - plain) * 1e3 / static_cast<double>(mb));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "save") {
    return Save(args[1], args[2]);
  }
  if (args.size() == 3 && args[0] == "kill") {
    return KillTest(args[1], std::atoi(args[2].c_str()));
  }
  if (args.size() == 3 && args[0] == "kill-in-place") {
    return KillInPlaceTest(args[1], std::atoi(args[2].c_str()));
  }
  if (args.size() == 3 && (args[0] == "concurrent" || args[0] == "concurrent-in-place")) {
    return Concurrent(args[1], std::atoi(args[2].c_str()), args[0] == "concurrent-in-place");
  }
  if (args.size() >= 3 && args[0] == "read") {
    std::vector<long> sizes;
    for (std::size_t i = 2; i < args.size(); ++i) {
      sizes.push_back(std::atol(args[i].c_str()));
    }
    return ReadTiming(args[1], sizes);
  }
  std::fputs("usage: settings_writer save|kill|kill-in-place|concurrent[-in-place]|read ...\n",
             stderr);
  return 2;
}
