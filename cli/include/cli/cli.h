// The command-line solver: parses the options, runs the calculation on a form
// record and renders the form's values as name=value lines or as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace cli {

struct Options {
  std::int32_t video = 0;
  std::int32_t audio = 0;
  std::int32_t seconds = 0;
  std::int32_t size_kb = 0;
  // The authoring overhead in percent; given means it is allowed for.
  std::optional<std::int32_t> overhead;
  bool json = false;
  bool help = false;
  bool version = false;
};

struct UsageError {
  std::string message;  // one line, without the trailing newline
};

// A signed 32-bit decimal integer: an optional minus and digits, nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);
// Seconds, or H:MM:SS, or M:SS.
std::optional<std::int32_t> ParseSeconds(std::string_view text);
// KByte, or a whole number of MByte followed by MB (1 MByte = 1000 KByte).
std::optional<std::int32_t> ParseSize(std::string_view text);

// The arguments after the program's name.
std::variant<Options, UsageError> ParseArgs(std::span<const std::string_view> args);

struct Outcome {
  int status = 0;
  std::string out;  // UTF-8
  std::string err;  // UTF-8
};

// The whole program without its input and output.
Outcome Run(std::span<const std::string_view> args);

// Code page 932 text as UTF-8; bytes that do not convert become U+FFFD.
std::string Utf8FromCp932(std::string_view text);
// Text of unknown encoding made safe to print as UTF-8: valid UTF-8 sequences
// are kept, every other byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace cli
