/*
 * Turns the argument strings into checked option values, or into the first error met. The number
 * parsers work in 64 bits and narrow to 32 only at the end, so sums and products cannot overflow
 * on the way. getopt_long finds the options; a table then gives each one that takes a value its
 * parser, its wording for errors and its destination. getopt_long keeps its position in
 * process-wide variables, so ParseArgs must not run in two threads at once.
 */
#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "messages.h"

namespace cli {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only, as a non-negative 64-bit value; nullopt beyond 2^31.
std::optional<std::int64_t> Magnitude(std::string_view digits) {
  if (!AllDigits(digits)) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    // Testing after each digit keeps the next multiplication far from 64-bit overflow, however
    // long the input. 2147483648 itself passes, because it is the magnitude of the lowest 32-bit
    // value; the caller's sign decides whether it fits.
    if (value > std::int64_t{1} << 31) {
      return std::nullopt;
    }
  }
  return value;
}

std::optional<std::int32_t> Fit32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Two digits from 00 to 59.
std::optional<std::int64_t> Sexagesimal(std::string_view text) {
  if (text.size() != 2 || !AllDigits(text)) {
    return std::nullopt;
  }
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  if (value > 59) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const bool negative = text.starts_with('-');
  const bool signed_text = negative || text.starts_with('+');
  const auto magnitude = Magnitude(signed_text ? text.substr(1) : text);
  if (!magnitude) {
    return std::nullopt;
  }
  // '-2147483648' fits after the 64-bit negation, while '2147483648' is refused by Fit32. A second
  // sign, as in '+-5', has already failed as a non-digit.
  return Fit32(negative ? -*magnitude : *magnitude);
}

std::optional<std::int32_t> ParseSeconds(std::string_view text) {
  if (text.starts_with('+')) {  // a plus before any form, but no second sign
    text.remove_prefix(1);
    // Without this test '+-5' would lose its plus and then pass ParseInt32 as -5.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
      return std::nullopt;
    }
  }
  const auto first = text.find(':');
  if (first == std::string_view::npos) {
    return ParseInt32(text);
  }
  const auto second = text.find(':', first + 1);
  const std::string_view lead = text.substr(0, first);
  std::optional<std::int64_t> minutes;
  std::optional<std::int64_t> seconds;
  if (second == std::string_view::npos) {  // M:SS
    minutes = Magnitude(lead);
    seconds = Sexagesimal(text.substr(first + 1));
  } else {  // H:MM:SS
    // The leading part may exceed 59 in both forms: '90:00' is 5400 seconds. A third colon ends up
    // in the seconds text, which is then not two digits and is refused.
    const auto hours = Magnitude(lead);
    const auto mm = Sexagesimal(text.substr(first + 1, second - first - 1));
    seconds = Sexagesimal(text.substr(second + 1));
    if (hours && mm) {
      minutes = *hours * 60 + *mm;
    }
  }
  if (!minutes || !seconds) {
    return std::nullopt;
  }
  // '1:02:03' gives 62 minutes, then 62 * 60 + 3 = 3723 seconds.
  return Fit32(*minutes * 60 + *seconds);
}

std::optional<std::int32_t> ParseSize(std::string_view text) {
  if (text.size() > 2) {
    const std::string_view unit = text.substr(text.size() - 2);
    if ((unit[0] == 'M' || unit[0] == 'm') && (unit[1] == 'B' || unit[1] == 'b')) {
      const auto megabytes = ParseInt32(text.substr(0, text.size() - 2));
      if (!megabytes) {
        return std::nullopt;
      }
      // The product is checked again because the count alone may fit: 2147483 MB becomes
      // 2147483000, but 2147484 MB exceeds the 32-bit range and is refused.
      return Fit32(std::int64_t{*megabytes} * 1000);
    }
  }
  return ParseInt32(text);
}

std::variant<Options, UsageError> ParseArgs(std::span<const std::string_view> args,
                                            std::string_view codeset, Language language) {
  // getopt_long's values of the long options without a letter of their own.
  enum : int { kVideo = 256, kAudio, kTime, kSize, kOverhead, kJson, kQuiet };
  static constexpr option kLongOptions[] = {
      {"video", required_argument, nullptr, kVideo},
      {"audio", required_argument, nullptr, kAudio},
      {"time", required_argument, nullptr, kTime},
      {"size", required_argument, nullptr, kSize},
      {"overhead", required_argument, nullptr, kOverhead},
      {"json", no_argument, nullptr, kJson},
      {"quiet", no_argument, nullptr, kQuiet},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  struct Valued {
    int value;
    std::optional<std::int32_t> (*parse)(std::string_view);
    Text expected;
    void (*store)(Options&, std::int32_t);
  };
  static constexpr Valued kValued[] = {
      {kVideo, ParseInt32, Text::kExpectedKbps, [](Options& o, std::int32_t v) { o.video = v; }},
      {kAudio, ParseInt32, Text::kExpectedKbps, [](Options& o, std::int32_t v) { o.audio = v; }},
      {kTime, ParseSeconds, Text::kExpectedTime, [](Options& o, std::int32_t v) { o.seconds = v; }},
      {kSize, ParseSize, Text::kExpectedSize, [](Options& o, std::int32_t v) { o.size_kb = v; }},
      {kOverhead, ParseInt32, Text::kExpectedPercent,
       [](Options& o, std::int32_t v) { o.overhead = v; }},
  };
  // "--video" for the option getopt_long returns as `value`; empty for none.
  auto name_of = [](int value) {
    for (const option& o : kLongOptions) {
      if (o.name != nullptr && o.val == value) {
        return "--" + std::string(o.name);
      }
    }
    return std::string();
  };
  // The text given, quoted on one line: control characters as \xHH.
  auto quoted = [codeset](std::string_view text) {
    std::string shown = "'";
    for (const char c : Utf8FromLocale(text, codeset)) {
      // Bytes of a multibyte UTF-8 character are 0x80 or higher, so escaping byte by byte cannot
      // split one. A tab becomes \x09.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        shown += "\\x";
        shown += kHex[byte >> 4U];
        shown += kHex[byte & 0xFU];
      } else {
        shown += c;
      }
    }
    return shown + "'";
  };
  auto say = [language](Text text, std::initializer_list<std::string_view> values) {
    return Say(language, text, values);
  };

  // getopt_long reorders the vector it is given: a copy, with the program's
  // name in front and a null pointer at the end.
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.emplace_back("vellumbrix-calc");
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  // These pointers lead into the strings of storage, so storage must not change while argv is in
  // use.
  for (std::string& arg : storage) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  Options options;
  std::optional<UsageError> error;  // the first one
  auto fail = [&error](std::string message) {
    if (!error) {
      error = UsageError{std::move(message)};
    }
  };
  bool seen[std::size(kValued)] = {};
  bool seen_json = false;
  bool seen_quiet = false;
  // Every option is looked at, for --help and --version win wherever they
  // stand; the first of them decides.
  bool decided = false;
  optind = 0;  // getopt_long starts afresh
  opterr = 0;  // and says nothing: the messages are ours
  // The colon that opens the short option string makes a missing value come back as ':' rather
  // than '?', which keeps the two errors apart below.
  for (int c = 0; (c = getopt_long(argc, argv.data(), ":hV", kLongOptions, nullptr)) != -1;) {
    if (decided) {
      continue;
    }
    switch (c) {
      case 'h':
      case 'V':
        // Drops the values stored so far, so the caller sees nothing but the one flag set.
        options = Options{};
        (c == 'h' ? options.help : options.version) = true;
        decided = true;
        continue;
      case kJson:
      case kQuiet: {
        bool& given = c == kJson ? seen_json : seen_quiet;
        if (given) {
          fail(say(Text::kGivenTwice, {name_of(c)}));
        }
        given = true;
        (c == kJson ? options.json : options.quiet) = true;
        continue;
      }
      case ':':  // a value missing at the end: only long options take one
        fail(say(Text::kArgumentRequired, {name_of(optopt)}));
        continue;
      case '?':
        break;
      default: {
        std::size_t index = 0;
        // The search needs no end test: the cases above take every other code getopt_long can
        // return here, so c is one of the table's values.
        while (kValued[index].value != c) {
          ++index;
        }
        const std::string name = name_of(c);
        const std::string_view value = optarg;
        if (seen[index]) {
          fail(say(Text::kGivenTwiceWithValue, {name, quoted(value)}));
          continue;
        }
        // Marked before parsing, so a repeated option counts as given twice even when its first
        // value was bad. A second value is neither parsed nor stored.
        seen[index] = true;
        if (const auto parsed = kValued[index].parse(value)) {
          kValued[index].store(options, *parsed);
        } else {
          fail(say(Text::kNotAValue, {name, quoted(value), say(kValued[index].expected, {})}));
        }
        continue;
      }
    }
    // A refused option. getopt_long names a known one, or the letter that is
    // not an option, in optopt; for a long option it does not know, 0.
    if (optopt != 0) {
      const std::string known = name_of(optopt);
      fail(known.empty()
               ? say(Text::kInvalidOption, {quoted(std::string(1, static_cast<char>(optopt)))})
               : say(Text::kNoArgumentAllowed, {known}));
      continue;
    }
    // Unknown, or the beginning of more than one: ambiguous.
    const std::string_view given = argv[static_cast<std::size_t>(optind - 1)];
    // Drops the two dashes and anything from '=' on. Without an '=' the count is npos - 2, still
    // larger than the text, so the rest is taken whole. '--v=3' leaves 'v', which begins both
    // video and version and is reported as ambiguous.
    const std::string_view prefix = given.substr(2, given.find('=') - 2);
    std::string possibilities;
    int matches = 0;
    for (const option& o : kLongOptions) {
      if (o.name != nullptr && std::string_view(o.name).starts_with(prefix)) {
        possibilities += " '--" + std::string(o.name) + "'";
        ++matches;
      }
    }
    fail(matches > 1 ? say(Text::kAmbiguousOption, {quoted(given), possibilities})
                     : say(Text::kUnrecognizedOption, {quoted(given)}));
  }
  // Tested before the error, so a request for help or the version succeeds even beside a bad
  // option. Leftover arguments come last, when the options themselves are in order.
  if (decided) {
    return options;
  }
  if (error) {
    return *error;
  }
  if (optind < argc) {
    return UsageError{
        say(Text::kUnexpectedArgument, {quoted(argv[static_cast<std::size_t>(optind)])})};
  }
  return options;
}

}  // namespace cli
