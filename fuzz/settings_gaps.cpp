// The second stress helper for the profile engine: the runs that look for
// the faults a save must not have beside the ones settings_writer looks for.
//
//   settings_gaps first-save <folder> <kills>
//       A shared settings file in a folder the user may not write (with
//       other sections), and no per-user copy: <kills> times a first save
//       (the six values, as the application writes them) is started and
//       killed with SIGKILL at a random point; the copy must then be missing
//       or hold everything the shared file holds. When run as root the saves
//       run as "nobody", since root may write the folder.
//   settings_gaps read-beside <path> <reads>
//       A writer saves the six values in place (the file has a second link)
//       over and over, switching between two sets of values of different
//       lengths, while this process reads the six keys <reads> times in all;
//       every read must give a value of one of the two sets.
//   settings_gaps kill-shrinking <path> <kills>
//       Saves written in place whose values get shorter with every pass,
//       killed <kills> times at a random point: the file must hold whole
//       lines only, each key its old or its new value, blank lines aside.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

constexpr auto kKeys = [] {
  std::array<std::string_view, ui::kSavedValues.size()> keys{};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    keys[k] = ui::kSavedValues[k].key;
  }
  return keys;
}();

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string SelfPath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

pid_t Start(const std::vector<std::string>& args) {
  static const std::string self = SelfPath();
  std::vector<std::string> all = {self};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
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

void SleepSeconds(double seconds) {
  timespec ts{
      static_cast<time_t>(seconds),
      static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
  ::nanosleep(&ts, nullptr);
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Acts as "nobody" when running as root.
bool BecomeOrdinaryUser() {
  if (::geteuid() != 0) {
    return true;
  }
  const gid_t group = kNogroup;
  return ::setgroups(1, &group) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
}

// The child of the runs: the six values with `value` (a number) as the
// application saves them, as the ordinary user with XDG_CONFIG_HOME `config`.
int SaveAs(const std::string& path, const std::string& config, const std::string& value) {
  if (!BecomeOrdinaryUser()) {
    return 3;
  }
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  bool ok = true;
  for (const std::string_view key : kKeys) {
    ok = platform::WritePrivateProfileString(kSection, key, value, path) && ok;
  }
  return ok ? 0 : 1;
}

const std::string kShared =
    "[Recent File List]\r\nFile1=C:\\plans\\a.txt\r\n[Value]\r\nVideo=4000\r\nAudio=192\r\n"
    "Time=7200\r\nSize=4700000\r\nHosei=1\r\nPer=3\r\n[Settings]\r\nPreviewPages=5\r\n";

// Whether a per-user copy holds every section and value of the shared file:
// the other sections as they are, each saved value the shared one or `value`.
bool HoldsEverything(const std::string& copy, const std::string& value) {
  const auto read = [&](std::string_view section, std::string_view key) {
    return platform::GetPrivateProfileString(section, key, "\x01", 256, copy);
  };
  if (read("Recent File List", "File1") != "C:\\plans\\a.txt" ||
      read("Settings", "PreviewPages") != "5") {
    return false;
  }
  for (const std::string_view key : kKeys) {
    const std::string got = read(kSection, key);
    if (got == "\x01" || (got != value && kShared.find(std::string(key) + "=" + got + "\r\n") ==
                                              std::string::npos)) {
      return false;
    }
  }
  return true;
}

int FirstSave(const std::string& base, int kills) {
  const std::string folder = base + "/prefix";
  const std::string file = folder + "/Vellumbrix.INI";
  const std::string config = base + "/config";
  const std::string copy_folder = config + "/vellumbrix";
  const std::string copy = copy_folder + "/Vellumbrix.INI";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(config);
  WriteBytes(file, kShared);
  const bool root = ::geteuid() == 0;
  ::chmod(file.c_str(), root ? 0644 : 0444);
  ::chmod(folder.c_str(), root ? 0755 : 0555);
  ::chmod(base.c_str(), 0755);
  if (root && ::chown(config.c_str(), kNobody, kNogroup) != 0) {
    std::perror("chown");
    return 2;
  }
  // How long a first save takes from the start of its process.
  const auto measure = [&] {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
      std::filesystem::remove(copy);
      const auto start = std::chrono::steady_clock::now();
      if (Wait(Start({"save-as", file, config, "11"})) != 0) {
        std::fprintf(stderr, "first-save: a save failed\n");
        std::exit(1);
      }
      times.push_back(Seconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  std::mt19937_64 random(20261221);
  double save_time = 0;
  int none = 0;
  int whole = 0;
  int empty = 0;
  int short_copies = 0;
  for (int i = 0; i < kills; ++i) {
    if (i % 100 == 0) {
      save_time = measure();
    }
    std::filesystem::remove(copy);
    const std::string value = std::to_string(1000 + i);
    const pid_t pid = Start({"save-as", file, config, value});
    SleepSeconds(std::uniform_real_distribution<double>(0.0, save_time)(random));
    ::kill(pid, SIGKILL);
    Wait(pid);
    std::error_code error;
    if (!std::filesystem::exists(copy, error)) {
      ++none;
    } else if (ReadBytes(copy).empty()) {
      ++empty;
      std::fprintf(stderr, "first-save: kill %d left an empty copy\n", i);
    } else if (!HoldsEverything(copy, value)) {
      ++short_copies;
      std::fprintf(stderr, "first-save: kill %d left a short copy:\n%s\n", i,
                   ReadBytes(copy).c_str());
    } else {
      ++whole;
    }
  }
  std::printf(
      "first-save: %d kills during first saves of the per-user copy (%.1f ms a save with its"
      " process start); no copy yet: %d, a whole copy: %d, an empty copy: %d, a short copy: %d\n",
      kills, save_time * 1e3, none, whole, empty, short_copies);
  return empty + short_copies == 0 ? 0 : 1;
}

// The two sets of values the writer beside the readers switches between.
std::string SetValue(int set, std::size_t key) {
  return set == 0 ? std::to_string(7 + key) : std::to_string(123456789 + key) + "00000";
}

int Alternate(const std::string& path) {
  for (int set = 0;; set = 1 - set) {
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      if (!platform::WritePrivateProfileString(kSection, kKeys[k], SetValue(set, k), path)) {
        return 1;
      }
    }
  }
}

int ReadBeside(const std::string& path, long reads) {
  std::filesystem::remove(path);
  const std::string link = path + ".link";
  std::filesystem::remove(link);
  WriteBytes(path, "[Recent File List]\r\nFile1=a\r\n");
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    platform::WritePrivateProfileString(kSection, kKeys[k], SetValue(0, k), path);
  }
  if (::link(path.c_str(), link.c_str()) != 0) {  // every save in place
    std::perror("link");
    return 2;
  }
  const pid_t writer = Start({"alternate", path});
  long wrong = 0;
  long missing = 0;
  long changes = 0;
  std::string last;
  const auto start = std::chrono::steady_clock::now();
  for (long n = 0; n < reads;) {
    for (std::size_t k = 0; k < kKeys.size() && n < reads; ++k, ++n) {
      const std::string got = platform::GetPrivateProfileString(kSection, kKeys[k], "", 64, path);
      if (got.empty()) {
        ++missing;
      } else if (got != SetValue(0, k) && got != SetValue(1, k)) {
        ++wrong;
        if (wrong <= 5) {
          std::fprintf(stderr, "read-beside: %s read \"%s\"\n", std::string(kKeys[k]).c_str(),
                       got.c_str());
        }
      }
      if (k == 0) {
        changes += got != last ? 1 : 0;
        last = got;
      }
    }
  }
  const double elapsed = Seconds(std::chrono::steady_clock::now() - start);
  ::kill(writer, SIGKILL);
  Wait(writer);
  std::filesystem::remove(link);
  std::printf(
      "read-beside: %ld reads in %.1f s beside a writer saving in place (the first key seen"
      " to change %ld times): %ld wrong values, %ld missing\n",
      reads, elapsed, changes, wrong, missing);
  return wrong + missing == 0 ? 0 : 1;
}

// Pass p's value of key k: shorter by one for every pass, from 40 digits.
std::string ShrinkingValue(long pass, std::size_t key) {
  const std::size_t length = 40 - static_cast<std::size_t>(pass % 39);
  return std::string(length, static_cast<char>('0' + key));
}

int SaveShrinking(const std::string& path, long pass) {
  bool ok = true;
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    ok = platform::WritePrivateProfileString(kSection, kKeys[k], ShrinkingValue(pass, k), path) &&
         ok;
  }
  return ok ? 0 : 1;
}

// Whether `text` is whole lines of the six keys, each holding its value of
// the old or the new pass, followed by nothing but blank lines.
bool WholeLines(const std::string& text, long old_pass, long new_pass, bool& padded) {
  std::string expected_head = "[";
  expected_head.append(kSection).append("]\r\n");
  if (!text.starts_with(expected_head)) {
    return false;
  }
  std::size_t pos = expected_head.size();
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      return false;
    }
    const std::string line = text.substr(pos, end - pos);
    const std::string key = std::string(kKeys[k]) + "=";
    if (line != key + ShrinkingValue(old_pass, k) && line != key + ShrinkingValue(new_pass, k)) {
      return false;
    }
    pos = end + 2;
  }
  const std::string rest = text.substr(pos);
  padded = !rest.empty();
  return rest.find_first_not_of(" \r\n") == std::string::npos;
}

int KillShrinking(const std::string& path, int kills) {
  std::filesystem::remove(path);
  const std::string link = path + ".link";
  std::filesystem::remove(link);
  if (SaveShrinking(path, 0) != 0 || ::link(path.c_str(), link.c_str()) != 0) {
    std::fprintf(stderr, "kill-shrinking: the first save failed\n");
    return 2;
  }
  std::mt19937_64 random(20261222);
  long pass = 0;
  double save_time = 0;
  int padded_count = 0;
  int stray = 0;
  for (int i = 0; i < kills; ++i) {
    if (i % 100 == 0) {
      const auto start = std::chrono::steady_clock::now();
      Wait(Start({"save-shrinking", path, std::to_string(++pass)}));
      save_time = Seconds(std::chrono::steady_clock::now() - start);
    }
    const long old_pass = pass;
    const long new_pass = ++pass;
    const pid_t pid = Start({"save-shrinking", path, std::to_string(new_pass)});
    SleepSeconds(std::uniform_real_distribution<double>(0.0, save_time)(random));
    ::kill(pid, SIGKILL);
    Wait(pid);
    const std::string text = ReadBytes(path);
    bool padded = false;
    if (!WholeLines(text, old_pass, new_pass, padded)) {
      ++stray;
      std::fprintf(stderr, "kill-shrinking: kill %d left:\n%s\n", i, text.c_str());
    }
    padded_count += padded ? 1 : 0;
    // The next round starts from a whole file of the new pass, same inode.
    if (SaveShrinking(path, new_pass) != 0) {
      return 2;
    }
    const std::string clean = ReadBytes(path);
    const std::size_t end = clean.find_last_not_of(" \r\n");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(end + 3)) != 0) {
      return 2;
    }
    ::close(fd);
  }
  std::filesystem::remove(link);
  std::printf(
      "kill-shrinking: %d kills during in-place saves of values one byte shorter each pass"
      " (%.1f ms a save): %d stray tails; %d kills fell between the write and the cut and left"
      " a blank line\n",
      kills, save_time * 1e3, stray, padded_count);
  return stray == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "save-as") {
    return SaveAs(args[1], args[2], args[3]);
  }
  if (args.size() == 2 && args[0] == "alternate") {
    return Alternate(args[1]);
  }
  if (args.size() == 3 && args[0] == "save-shrinking") {
    return SaveShrinking(args[1], std::atol(args[2].c_str()));
  }
  if (args.size() == 3 && args[0] == "first-save") {
    return FirstSave(args[1], std::atoi(args[2].c_str()));
  }
  if (args.size() == 3 && args[0] == "read-beside") {
    return ReadBeside(args[1], std::atol(args[2].c_str()));
  }
  if (args.size() == 3 && args[0] == "kill-shrinking") {
    return KillShrinking(args[1], std::atoi(args[2].c_str()));
  }
  std::fputs("usage: settings_gaps first-save|read-beside|kill-shrinking ...\n", stderr);
  return 2;
}
