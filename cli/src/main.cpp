// vellumbrix-calc: the command-line solver, in the user's locale.
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace {

// Writes all of `text`; false with errno set when the stream fails.
bool WriteAll(std::string_view text, std::FILE* stream) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const std::string codeset = nl_langinfo(CODESET);
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  const cli::Language language =
      cli::MessagesLanguage(messages != nullptr ? messages : "C", codeset);
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const cli::Outcome outcome = cli::Run(args, codeset, language);

  // Standard output first, flushed and closed, so that a full disk or a closed
  // pipe shows before the program says it succeeded.
  bool written = WriteAll(outcome.out, stdout) && std::fflush(stdout) == 0;
  int reason = errno;
  if (std::fclose(stdout) != 0 && written) {
    written = false;
    reason = errno;
  }
  WriteAll(outcome.err, stderr);
  if (!written) {
    WriteAll(cli::WriteErrorLine(std::strerror(reason), codeset, language), stderr);
    return cli::kWriteError;
  }
  return outcome.status;
}
