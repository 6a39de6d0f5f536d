#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "cli/cli.h"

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
  return Fit32(negative ? -*magnitude : *magnitude);
}

std::optional<std::int32_t> ParseSeconds(std::string_view text) {
  if (text.starts_with('+')) {  // a plus before any form, but no second sign
    text.remove_prefix(1);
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
      return Fit32(std::int64_t{*megabytes} * 1000);
    }
  }
  return ParseInt32(text);
}

std::variant<Options, UsageError> ParseArgs(std::span<const std::string_view> args,
                                            std::string_view codeset) {
  struct Valued {
    std::string_view name;
    std::optional<std::int32_t> (*parse)(std::string_view);
    const char* expected;
    void (*store)(Options&, std::int32_t);
  };
  static constexpr Valued kValued[] = {
      {"--video", ParseInt32, "a 32-bit integer (kbps)",
       [](Options& o, std::int32_t v) { o.video = v; }},
      {"--audio", ParseInt32, "a 32-bit integer (kbps)",
       [](Options& o, std::int32_t v) { o.audio = v; }},
      {"--time", ParseSeconds, "seconds, H:MM:SS or M:SS",
       [](Options& o, std::int32_t v) { o.seconds = v; }},
      {"--size", ParseSize, "KByte, or MByte followed by MB",
       [](Options& o, std::int32_t v) { o.size_kb = v; }},
      {"--overhead", ParseInt32, "a 32-bit integer (percent)",
       [](Options& o, std::int32_t v) { o.overhead = v; }},
  };
  Options options;
  bool seen[std::size(kValued)] = {};
  bool seen_json = false;
  // The text given, quoted on one line: control characters as \xHH.
  auto quoted = [codeset](std::string_view text) {
    std::string shown = "'";
    for (const char c : Utf8FromLocale(text, codeset)) {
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

  auto valued = [](std::string_view name) {
    std::size_t index = 0;
    while (index < std::size(kValued) && kValued[index].name != name) {
      ++index;
    }
    return index;
  };

  // --help and --version first, wherever they stand among the options: the
  // first of them decides, and nothing else is looked at.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg == "--version" || arg == "-V") {
      options.version = true;
      return options;
    }
    if (valued(arg) < std::size(kValued)) {
      ++i;  // its value, whatever it looks like
    }
  }

  bool seen_quiet = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      if (i + 1 < args.size()) {
        return UsageError{"unexpected argument " + quoted(args[i + 1])};
      }
      break;
    }
    if (arg == "--json" || arg == "--quiet") {
      bool& given = arg == "--json" ? seen_json : seen_quiet;
      if (given) {
        return UsageError{"option " + std::string(arg) + " given twice"};
      }
      given = true;
      (arg == "--json" ? options.json : options.quiet) = true;
      continue;
    }
    const std::string_view name = arg.substr(0, arg.find('='));
    const std::size_t index = valued(name);
    if (index == std::size(kValued)) {
      if (!arg.starts_with("-") || arg == "-") {
        return UsageError{"unexpected argument " + quoted(arg)};
      }
      return UsageError{"unknown option " + quoted(arg)};
    }
    std::string_view value;
    if (name.size() < arg.size()) {
      value = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return UsageError{"option " + std::string(name) + " needs a value"};
    }
    if (seen[index]) {
      return UsageError{"option " + std::string(name) + " given twice: " + quoted(value)};
    }
    seen[index] = true;
    const auto parsed = kValued[index].parse(value);
    if (!parsed) {
      return UsageError{"option " + std::string(name) + ": " + quoted(value) + " is not " +
                        kValued[index].expected};
    }
    kValued[index].store(options, *parsed);
  }
  return options;
}

}  // namespace cli
