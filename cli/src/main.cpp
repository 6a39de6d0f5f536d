// vellumbrix-calc: the command-line solver, in the user's locale.
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace {

// Whether file descriptor `fd` was closed when the program started; if so it
// is held open on /dev/null from then on, so that no file the program opens
// (the locale's, iconv's) takes its place, and writes to it are refused here.
bool ClosedAtStart(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
    return false;
  }
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null != -1 && null != fd) {
    dup2(null, fd);
    close(null);
  }
  return true;
}

// Writes all of `text` and flushes; false with errno set when the stream
// fails, or, for a stream that was closed at the start, EBADF when there is
// anything to write.
bool WriteAll(std::string_view text, std::FILE* stream, bool closed) {
  if (closed && !text.empty()) {
    errno = EBADF;
    return false;
  }
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool out_closed = ClosedAtStart(STDOUT_FILENO);
  const bool err_closed = ClosedAtStart(STDERR_FILENO);
  std::setlocale(LC_ALL, "");
  const std::string codeset = nl_langinfo(CODESET);
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  const cli::Language language =
      cli::MessagesLanguage(messages != nullptr ? messages : "C", codeset);
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const cli::Outcome outcome = cli::Run(args, codeset, language);

  // Standard output first, flushed and closed, so that a full disk or a closed
  // pipe shows before the program says it succeeded.
  bool written = WriteAll(outcome.out, stdout, out_closed);
  int reason = errno;
  if (std::fclose(stdout) != 0 && written) {
    written = false;
    reason = errno;
  }
  const bool said = WriteAll(outcome.err, stderr, err_closed);
  if (!written) {
    WriteAll(cli::WriteErrorLine(std::strerror(reason), codeset, language), stderr, err_closed);
    return cli::kWriteError;
  }
  // A message that did not reach standard error fails a run that succeeded;
  // any other status says more than the lost message would.
  if (!said && outcome.status == cli::kSolved) {
    return cli::kWriteError;
  }
  return outcome.status;
}
