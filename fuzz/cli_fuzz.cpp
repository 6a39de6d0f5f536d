// The command-line solver on an argument list split from the input at NUL
// bytes. Whatever the arguments: no crash, status 0, 1 or 2, output and
// errors in valid UTF-8, the same status and output with Japanese messages;
// a usage error is status 2 with nothing on stdout;
// otherwise status 1 exactly when not one of the four quantities is zero;
// a solution printed with --json is one JSON object whose members agree with
// the name=value lines of the same run without --json, and with the inputs,
// and whose warnings are the DVD limits the plan passes, the same as the
// run prints on stderr unless --quiet.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "cli/cli.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 512;
constexpr std::size_t kMaxArgs = 16;
constexpr std::string_view kPrefix = "vellumbrix-calc: ";

// "An optional plus or minus and digits, nothing else", in 32 bits.
std::optional<std::int32_t> ReferenceInt32(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) {
      return std::nullopt;
    }
  }
  if (text.empty() || text.front() == '+') {
    return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string Join(const std::vector<std::string_view>& args) {
  std::string out;
  for (const std::string_view arg : args) {
    out += " \"" + fuzz::Escaped(arg) + "\"";
  }
  return out;
}

// "<h>時間<m>分<s>秒" of a number of seconds, hours wrapping at 24.
std::string TimeText(std::int64_t seconds) {
  return std::to_string(seconds / 3600 % 24) + "時間" + std::to_string(seconds / 60 % 60) + "分" +
         std::to_string(seconds % 60) + "秒";
}

void CheckSolution(const cli::Options& options, const nlohmann::ordered_json& result,
                   const std::string& shown) {
  const char* names[] = {"case",    "video",   "audio",     "seconds",   "minutes", "time",
                         "size_kb", "size_mb", "video_bps", "audio_bps", "warnings"};
  fuzz::Check(result.is_object() && result.size() == std::size(names), "eleven members", shown);
  for (const char* name : names) {
    fuzz::Check(result.contains(name), "every member is there", shown + " lacks " + name);
  }
  const std::string which = result["case"].get<std::string>();
  const auto video = result["video"].get<std::int64_t>();
  const auto audio = result["audio"].get<std::int64_t>();
  const auto seconds = result["seconds"].get<std::int64_t>();
  const auto size_kb = result["size_kb"].get<std::int64_t>();
  const std::string expected_case = options.video == 0     ? "video"
                                    : options.audio == 0   ? "audio"
                                    : options.seconds == 0 ? "time"
                                                           : "size";
  fuzz::Check(which == expected_case, "the case is the quantity left at zero", shown);
  fuzz::Check((which == "video" || video == options.video) &&
                  (which == "audio" || audio == options.audio) &&
                  (which == "time" || seconds == options.seconds) &&
                  (which == "size" || size_kb == options.size_kb),
              "the given quantities come back as given", shown);
  fuzz::Check(result["minutes"].get<std::int64_t>() == seconds / 60 &&
                  result["size_mb"].get<std::int64_t>() == size_kb / 1000 &&
                  result["video_bps"].get<std::int64_t>() == video * 1024 &&
                  result["audio_bps"].get<std::int64_t>() == audio * 1024 &&
                  result["time"].get<std::string>() == TimeText(seconds),
              "the derived values follow from the quantities", shown);
  const std::int64_t solved = which == "video"   ? video
                              : which == "audio" ? audio
                              : which == "time"  ? seconds
                                                 : size_kb;
  const std::size_t limits_passed = static_cast<std::size_t>((video + audio) * 1024 > 10080000) +
                                    static_cast<std::size_t>(video * 1024 > 9800000) +
                                    static_cast<std::size_t>(solved <= 0) +
                                    static_cast<std::size_t>(size_kb > 8400000);
  fuzz::Check(result["warnings"].is_array() && result["warnings"].size() == limits_passed,
              "one warning for each DVD limit the plan passes", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), std::min(size, kMaxInput));
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= input.size() && args.size() < kMaxArgs;) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    if (end == input.size() && start == input.size()) {
      break;  // no empty argument after a trailing NUL
    }
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const std::string shown = "args" + Join(args);

  for (const std::string_view arg : args) {
    const std::size_t equals = arg.find('=');
    const std::string_view value = equals == std::string_view::npos ? "" : arg.substr(equals + 1);
    for (const std::string_view text : {arg, value}) {
      fuzz::Check(cli::ParseInt32(text) == ReferenceInt32(text), "ParseInt32 matches the reference",
                  "text \"" + fuzz::Escaped(text) + "\"");
    }
  }

  const auto parsed = cli::ParseArgs(args);
  const cli::Outcome outcome = cli::Run(args);
  fuzz::Check(outcome.status >= 0 && outcome.status <= 2, "status 0, 1 or 2", shown);
  fuzz::Check(fuzz::IsValidUtf8(outcome.out), "stdout is valid UTF-8", shown);
  fuzz::Check(fuzz::IsValidUtf8(outcome.err), "stderr is valid UTF-8", shown);
  // The language of the messages changes standard error only.
  const cli::Outcome japanese = cli::Run(args, "UTF-8", cli::Language::kJapanese);
  fuzz::Check(japanese.status == outcome.status && japanese.out == outcome.out,
              "the messages' language changes neither the status nor stdout", shown);
  fuzz::Check(fuzz::IsValidUtf8(japanese.err) && japanese.err.empty() == outcome.err.empty(),
              "Japanese messages are valid UTF-8 where there are messages", shown);

  if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
    fuzz::Check(outcome.status == 2 && outcome.out.empty(), "a usage error is status 2", shown);
    // The message quotes an offending argument as given, so it is one line
    // only when the argument is.
    fuzz::Check(outcome.err == std::string(kPrefix) + error->message +
                                   "\nTry 'vellumbrix-calc --help' for more information.\n",
                "a usage error is its message on stderr", shown);
    return 0;
  }
  const auto& options = std::get<cli::Options>(parsed);
  if (options.help || options.version) {
    fuzz::Check(outcome.status == 0 && !outcome.out.empty() && outcome.err.empty(),
                "help and version print and succeed", shown);
    return 0;
  }
  const int zeros =
      (options.video == 0) + (options.audio == 0) + (options.seconds == 0) + (options.size_kb == 0);
  fuzz::Check(outcome.status == (zeros == 1 ? 0 : 1), "status 1 unless exactly one zero", shown);
  if (outcome.status == 1) {
    fuzz::Check(outcome.out.empty() && !outcome.err.empty(), "a rejection goes to stderr", shown);
    return 0;
  }

  // The same run in the other output form.
  std::vector<std::string_view> other;
  for (const std::string_view arg : args) {
    // --json, or an abbreviation of it ("--j" names no other option).
    if (arg.size() < 3 || !std::string_view("--json").starts_with(arg)) {
      other.push_back(arg);
    }
  }
  if (!options.json) {
    other.insert(other.begin(), "--json");  // before any "--"
  }
  const cli::Outcome twin = cli::Run(other);
  fuzz::Check(twin.status == 0, "the other output form also succeeds", shown);
  const std::string& json_text = options.json ? outcome.out : twin.out;
  const std::string& lines = options.json ? twin.out : outcome.out;

  fuzz::Check(nlohmann::json::accept(json_text), "--json prints valid JSON",
              shown + "\n" + fuzz::Escaped(json_text));
  fuzz::Check(json_text.back() == '\n' && json_text.find('\n') == json_text.size() - 1,
              "--json prints one line", shown);
  const nlohmann::ordered_json result = nlohmann::ordered_json::parse(json_text);
  CheckSolution(options, result, shown);

  std::string expected_err;
  for (const auto& warning : result["warnings"]) {
    expected_err += std::string(kPrefix) + "warning: " + warning.get<std::string>() + "\n";
  }
  fuzz::Check(outcome.err == (options.quiet ? "" : expected_err),
              "stderr holds the warnings, or nothing with --quiet", shown);

  std::string expected_lines;
  for (const auto& [name, value] : result.items()) {
    if (name == "warnings") {
      continue;
    }
    expected_lines += name + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
    expected_lines += '\n';
  }
  fuzz::Check(lines == expected_lines, "name=value lines agree with the JSON",
              shown + "\n" + fuzz::Escaped(lines) + "\n" + fuzz::Escaped(expected_lines));
  return 0;
}
