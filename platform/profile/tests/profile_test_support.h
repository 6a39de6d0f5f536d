// Helpers for the profile tests: a scratch folder, whole-file bytes, folder
// snapshots and child processes of the profile writer program.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace profile_test {

// A fresh folder, removed with everything in it at the end. It is open to
// every user so that a test may act as another one inside it.
class ScratchDir {
 public:
  ScratchDir() : ScratchDir(std::filesystem::temp_directory_path()) {}
  // A scratch folder in `base`.
  explicit ScratchDir(const std::filesystem::path& base) {
    std::string pattern = (base / "profile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
    }
    path_ = pattern;
    ::chmod(path_.c_str(), 0777);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
      if (entry.is_directory(error) && !entry.is_symlink(error)) {
        ::chmod(entry.path().c_str(), 0700);
      }
    }
    std::filesystem::remove_all(path_, error);
  }

  [[nodiscard]] const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// UTF-16LE bytes of `text`, with the byte order mark.
inline std::string Utf16(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFFU);
    bytes += static_cast<char>(unit >> 8U);
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Every entry under a folder with its kind, mode, inode and, for a file, its
// bytes: equal snapshots mean nothing was created, removed, replaced or
// changed.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::string state = std::to_string(info.st_mode) + ":" + std::to_string(info.st_ino);
    if (S_ISREG(info.st_mode)) {
      state += ":" + ReadBytes(entry.path());
    }
    entries[entry.path().string()] = state;
  }
  return entries;
}

inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A started child process, with pipes to its stdin and from its stdout when
// asked for.
struct Child {
  pid_t pid = -1;
  int in = -1;   // write end of the child's stdin, or -1
  int out = -1;  // read end of the child's stdout, or -1

  // Closes the pipes and waits; returns the wait status.
  int Wait() {
    if (in >= 0) {
      ::close(in);
    }
    if (out >= 0) {
      ::close(out);
    }
    in = out = -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }
};

inline Child Spawn(const std::vector<std::string>& args, bool pipe_in, bool pipe_out) {
  Child child;
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  if (pipe_in && ::pipe2(in_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
  }
  if (pipe_out && ::pipe2(out_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipe_in) {
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  }
  if (pipe_out) {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  }
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << args[0];
  }
  posix_spawn_file_actions_destroy(&actions);
  if (pipe_in) {
    ::close(in_pipe[0]);
    child.in = in_pipe[1];
  }
  if (pipe_out) {
    ::close(out_pipe[1]);
    child.out = out_pipe[0];
  }
  return child;
}

// Everything the child writes to stdout until it closes it.
inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

inline const std::string kWriter = VELLUMBRIX_PROFILE_WRITER;

// The user and group a test acts as when it runs as root: "nobody", for whom
// the permission checks apply.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Runs `body` in a child process as "nobody" (with "nogroup" as its only
// group) when the test runs as root, as the current user otherwise, and
// returns what the body returned (0 to 125); 126 when the switch failed.
template <class Body>
int AsOrdinaryUser(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      const gid_t group = kOtherGroup;
      if (::setgroups(1, &group) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) {
        ::_exit(126);
      }
    }
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 126) << "could not switch user";
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

inline ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace profile_test
