#include "platform/posix_help_viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/help_viewer.h"

namespace platform {

std::string FindProgram(std::string_view program, std::string_view search_path) {
  if (program.empty() || program.find('/') != std::string_view::npos) {
    return {};
  }
  std::size_t start = 0;
  while (start <= search_path.size()) {
    const std::size_t end = std::min(search_path.find(':', start), search_path.size());
    std::string folder(search_path.substr(start, end - start));
    if (folder.empty()) {
      folder = ".";
    }
    std::string candidate = folder + "/" + std::string(program);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool LaunchHelpViewer(std::string_view help_file, std::uint32_t context, std::string_view viewer) {
  const char* path = std::getenv("PATH");
  const std::string program = FindProgram(viewer, path != nullptr ? path : "/usr/bin:/bin");
  if (program.empty()) {
    return false;
  }
  std::string file(help_file);
  std::string number = std::to_string(context);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), file.data(), number.data(), nullptr};

  // A pipe that closes on exec tells whether the program started: a step
  // that fails (the second fork, exec) writes its errno to it, so an empty
  // pipe means the viewer runs. The intermediate child exits at once, so the
  // viewer is not this process's child.
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) {
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(status_pipe[0]);
    close(status_pipe[1]);
    return false;
  }
  if (child == 0) {
    close(status_pipe[0]);
    const auto report = [&](int error) {
      ssize_t ignored = write(status_pipe[1], &error, sizeof error);
      static_cast<void>(ignored);
    };
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      execv(argv[0], argv.data());
      report(errno);
      _exit(127);
    }
    if (grandchild < 0) {
      report(errno);
      _exit(1);
    }
    _exit(0);
  }
  close(status_pipe[1]);
  int child_status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &child_status, 0);
  } while (waited < 0 && errno == EINTR);
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(status_pipe[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(status_pipe[0]);
  // Where SIGCHLD is ignored the child's status is gone; the pipe still tells.
  const bool child_failed =
      waited == child && (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0);
  return got == 0 && !child_failed;
}

// The framework's help launcher on Linux: the context is all the viewer is
// given of the command.
bool WinHelp(std::string_view help_file, UINT /*command*/, DWORD data) {
  return LaunchHelpViewer(help_file, data);
}

}  // namespace platform
