// The command-line solver: parses the options, runs the calculation on a form
// record and renders the form's values as name=value lines or as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/solver.h"

namespace cli {

struct Options {
  std::int32_t video = 0;
  std::int32_t audio = 0;
  std::int32_t seconds = 0;
  std::int32_t size_kb = 0;
  // The authoring overhead in percent; given means it is allowed for.
  std::optional<std::int32_t> overhead;
  bool json = false;
  bool quiet = false;  // no warnings on standard error
  bool help = false;
  bool version = false;
};

// The language of the messages on standard error. Standard output, the help
// and --json's object are the same in either.
enum class Language { kEnglish, kJapanese };

struct UsageError {
  std::string message;  // one line, UTF-8, without the trailing newline
};

// A signed 32-bit decimal integer: an optional plus or minus and digits,
// nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);
// Seconds, or H:MM:SS, or M:SS.
std::optional<std::int32_t> ParseSeconds(std::string_view text);
// KByte, or a whole number of MByte followed by MB (1 MByte = 1000 KByte).
std::optional<std::int32_t> ParseSize(std::string_view text);

// The arguments after the program's name, in the locale's character set
// `codeset`, by getopt_long's rules: long options abbreviated to any prefix
// that names one, values after "=" or as the next argument, bundled short
// options, arguments that are not options after the options, "--" ending
// them (or, with POSIXLY_CORRECT set, the first argument that is not an
// option). --help and --version win wherever they stand among the options.
// The message of a usage error is in `language`.
std::variant<Options, UsageError> ParseArgs(std::span<const std::string_view> args,
                                            std::string_view codeset = "UTF-8",
                                            Language language = Language::kEnglish);

// Exit statuses.
inline constexpr int kSolved = 0;
inline constexpr int kRejected = 1;
inline constexpr int kUsage = 2;
inline constexpr int kWriteError = 3;

struct Outcome {
  int status = kSolved;
  std::string out;  // the locale's character set; UTF-8 for --json
  std::string err;  // the locale's character set
};

// The whole program without its input and output, for a locale whose
// character set nl_langinfo(CODESET) calls `codeset`, with the messages in
// `language`.
Outcome Run(std::span<const std::string_view> args, std::string_view codeset = "UTF-8",
            Language language = Language::kEnglish);

// The language of the messages where the locale of LC_MESSAGES is called
// `messages` (as setlocale names it: "ja_JP.UTF-8", "C") and the character
// set is `codeset`: Japanese where that locale is a Japanese one and the
// character set can show every Japanese message, English otherwise.
Language MessagesLanguage(std::string_view messages, std::string_view codeset);

// The line that reports a failed write, `reason` being strerror's text in the
// locale's character set `codeset`: "vellumbrix-calc: write error: ...\n" in
// `language`, in that character set.
std::string WriteErrorLine(std::string_view reason, std::string_view codeset, Language language);

// Warnings about a solved form that no DVD-Video disc can play or hold: video
// and audio together beyond the multiplex limit, video beyond its limit, a
// solved quantity of zero or less, a size beyond the largest disc. UTF-8, one
// line each without the newline, in `language`.
std::vector<std::string> DvdWarnings(calc::Case which, std::int32_t video, std::int32_t audio,
                                     std::int32_t seconds, std::int32_t size_kb,
                                     Language language = Language::kEnglish);

// The running time as "2h00m00s": the parts of the time text (hours wrapping
// at 24, every part taking the sign of the seconds) in ASCII.
std::string AsciiTime(std::int32_t seconds);

// Code page 932 text as UTF-8; bytes that do not convert become U+FFFD.
std::string Utf8FromCp932(std::string_view text);
// Text of unknown encoding made safe to print as UTF-8: valid UTF-8 sequences
// are kept, every other byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);
// Text in the character set `codeset` as UTF-8; what does not convert becomes U+FFFD.
std::string Utf8FromLocale(std::string_view text, std::string_view codeset);
// UTF-8 text in the character set `codeset`; a character it lacks becomes '?'.
std::string LocaleFromUtf8(std::string_view text, std::string_view codeset);
// Whether `codeset` names UTF-8.
bool IsUtf8(std::string_view codeset);
// Whether the character set `codeset` has every Japanese character the
// program prints (the time text's, the rejection's and the messages').
bool ShowsJapanese(std::string_view codeset);

}  // namespace cli
