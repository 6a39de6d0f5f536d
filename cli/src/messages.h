// The texts the command line says on standard error, in English and in
// Japanese (UTF-8), with their arguments in place of {1}, {2}, ...
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli.h"

namespace cli {

enum class Text {
  // The option parser's, in GNU's words.
  kUnrecognizedOption,  // {1} the argument, quoted
  kAmbiguousOption,     // {1} the argument, quoted; {2} the options it begins
  kNoArgumentAllowed,   // {1} the option's name
  kArgumentRequired,    // {1} the option's name
  kInvalidOption,       // {1} the option letter, quoted
  // The values' and the arguments'.
  kNotAValue,            // {1} the option's name; {2} the value, quoted; {3} what it must be
  kGivenTwice,           // {1} the option's name
  kGivenTwiceWithValue,  // {1} the option's name; {2} the second value, quoted
  kUnexpectedArgument,   // {1} the argument, quoted
  kTryHelp,
  kExpectedKbps,
  kExpectedTime,
  kExpectedSize,
  kExpectedPercent,
  // The warnings of a plan no DVD-Video disc can play or hold.
  kWarning,        // {1} the warning
  kMultiplex,      // {1} video and audio together; {2} the limit
  kVideoLimit,     // {1} the video; {2} the limit
  kVideoAtZero,    // {1} bit/s
  kAudioAtZero,    // {1} bit/s
  kTimeAtZero,     // {1} seconds
  kSizeAtZero,     // {1} bytes
  kBeyondTheDisc,  // {1} bytes; {2} MB; {3} the disc's bytes; {4} its MB
  kWriteFailed,    // {1} the reason
};

// The text in `language`, with `args` in its places.
std::string Say(Language language, Text text, std::initializer_list<std::string_view> args = {});

// Every Japanese text, with the places of its arguments.
std::span<const std::string_view> JapaneseTexts();

}  // namespace cli
