/*
 * Runs one calculation from arguments to finished output text, without writing anything itself.
 * Usage errors, help and the version return early; otherwise the options are copied into a form
 * record, solved there, and read back from it. The results go into one ordered object that serves
 * both output formats. Text is handled as UTF-8 inside and converted to the locale's character set
 * on the way out, except for the JSON object.
 */
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/form_record.h"
#include "calc/solver.h"
#include "cli/cli.h"
#include "messages.h"
#include "text/lenient_int.h"

#ifndef VELLUMBRIX_VERSION
#define VELLUMBRIX_VERSION "0"
#endif

namespace cli {

namespace {

constexpr std::string_view kProgram = "vellumbrix-calc";

// The help repeats the option names, the accepted forms of their values and the exit statuses, so
// a change to any of these needs one here too.
constexpr std::string_view kHelp =
    "Usage: vellumbrix-calc [OPTION]...\n"
    "Plans a DVD encode: give three of video bitrate, audio bitrate, running\n"
    "time and target size; the one left out (or given as 0) is computed.\n"
    "\n"
    "  --video KBPS        video bitrate in kbps\n"
    "  --audio KBPS        audio bitrate in kbps\n"
    "  --time SECONDS      running time in seconds, or H:MM:SS, or M:SS\n"
    "  --size KBYTE        target size in KByte, or NMB for N MByte\n"
    "  --overhead PERCENT  allow for the size growing by PERCENT during authoring\n"
    "  --json              print one JSON object instead of name=value lines\n"
    "  --quiet             no warnings on standard error\n"
    "  -h, --help          print this help and exit\n"
    "  -V, --version       print the version and exit\n"
    "  --                  end of the options\n"
    "\n"
    "Units: bitrates count 1K = 1024, so 1 kbps is 1024 bit/s (an encoder's\n"
    "\"k\" is usually 1000); sizes count 1K = 1000, so 1 KByte is 1000 bytes and\n"
    "1 MByte is 1000 KByte. The size factor already includes a 0.9 % allowance\n"
    "for multiplexing (1 KByte counts as 1.009 x 8000/1024 kilobits), apart\n"
    "from the authoring overhead of --overhead. Values are signed 32-bit\n"
    "integers with an optional leading + or - (H:MM:SS and M:SS take only +).\n"
    "\n"
    "Output: the lines case, video, audio, seconds, minutes, time, size_kb,\n"
    "size_mb, video_bps and audio_bps. video_bps and audio_bps are the bitrates\n"
    "in bit/s (kbps x 1024), to compare with an encoder's settings. The time is\n"
    "in the locale's character set, or as 2h00m00s where that cannot show it.\n"
    "--json prints the same keys and a warnings array as one UTF-8 object.\n"
    "\n"
    "Warnings, on standard error: video and audio together beyond the DVD-Video\n"
    "multiplex limit of 10080000 bit/s, video beyond 9800000 bit/s, a computed\n"
    "quantity of zero or less, a size beyond 8400 MB (a dual-layer disc). They\n"
    "change neither the result nor the exit status.\n"
    "\n"
    "Exit status: 0 solved, 1 not exactly one quantity zero, 2 bad usage,\n"
    "3 write error.\n";

// The rejection where the locale cannot show Japanese.
constexpr std::string_view kRejectionEnglish =
    "set exactly one of Video, Audio, Time and Size to zero (or leave it out)";

const char* CaseName(calc::Case which) {
  switch (which) {
    case calc::Case::kVideo:
      return "video";
    case calc::Case::kAudio:
      return "audio";
    case calc::Case::kSeconds:
      return "time";
    case calc::Case::kSize:
      return "size";
    case calc::Case::kRejected:
      break;
  }
  return "";
}

}  // namespace

Outcome Run(std::span<const std::string_view> args, std::string_view codeset, Language language) {
  const std::string program = std::string(kProgram) + ": ";
  auto local = [codeset](std::string_view utf8) { return LocaleFromUtf8(utf8, codeset); };
  const auto parsed = ParseArgs(args, codeset, language);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    return {kUsage, "",
            local(program + error->message + "\n" + Say(language, Text::kTryHelp) + "\n")};
  }
  const auto& options = std::get<Options>(parsed);
  if (options.help) {
    return {kSolved, local(kHelp), ""};
  }
  if (options.version) {
    return {kSolved, std::string(kProgram) + " " + VELLUMBRIX_VERSION + "\n", ""};
  }

  // The form as the window holds it once it has opened with these values.
  calc::FormRecord form;
  // An option left out is still 0 here, and 0 marks the quantity to be computed, so '--size 0' and
  // no --size mean the same.
  form.m_nVideo = options.video;
  form.m_nAudio = options.audio;
  form.m_nSeconds = options.seconds;
  form.m_nSizeKB = options.size_kb;
  // The flag keeps '--overhead 0' apart from no --overhead at all, since m_nPer is 0 in both.
  form.m_nHosei = options.overhead ? 1 : 0;
  form.m_nPer = options.overhead.value_or(0);
  form.DeriveDisplays();

  const calc::Case which = calc::Calculate(form);
  if (which == calc::Case::kRejected) {
    const std::string message = language == Language::kJapanese ? Utf8FromCp932(form.message)
                                                                : std::string(kRejectionEnglish);
    return {kRejected, "", local(program + message + "\n")};
  }

  // The object's warnings are English in every locale, as its keys are.
  const std::vector<std::string> warnings =
      DvdWarnings(which, form.m_nVideo, form.m_nAudio, form.m_nSeconds, form.m_nSizeKB);
  std::string err;
  // --quiet silences standard error alone; the JSON object still carries its warnings array.
  if (!options.quiet) {
    for (const auto& warning : DvdWarnings(which, form.m_nVideo, form.m_nAudio, form.m_nSeconds,
                                           form.m_nSizeKB, language)) {
      err += program + Say(language, Text::kWarning, {warning}) + "\n";
    }
  }

  // The ordered kind keeps the keys as inserted, so the order of these assignments is the order of
  // the printed lines.
  nlohmann::ordered_json result;
  result["case"] = CaseName(which);
  result["video"] = form.m_nVideo;
  result["audio"] = form.m_nAudio;
  result["seconds"] = form.m_nSeconds;
  result["minutes"] = form.m_nMinutes;
  result["time"] = Utf8FromCp932(form.m_strTime);
  result["size_kb"] = form.m_nSizeKB;
  result["size_mb"] = text::ReadLenientInt(form.size_mb_text);
  // Widened before multiplying: 2097152 kbps times 1024 is 2147483648, one more than 32 bits can
  // hold.
  result["video_bps"] = std::int64_t{form.m_nVideo} * 1024;
  result["audio_bps"] = std::int64_t{form.m_nAudio} * 1024;

  if (options.json) {
    result["warnings"] = warnings;
    return {kSolved, result.dump() + "\n", local(err)};  // the object is UTF-8 always
  }
  if (!ShowsJapanese(codeset)) {
    // Assigning to an existing key keeps its place, so the time line does not move.
    result["time"] = AsciiTime(form.m_nSeconds);
  }
  std::string out;
  for (const auto& [name, value] : result.items()) {
    out += name;
    out += '=';
    // dump would put quotes around a string, so strings are taken out as they are: 'case=video',
    // not 'case="video"'. Numbers have no quotes to lose.
    out += value.is_string() ? value.get<std::string>() : value.dump();
    out += '\n';
  }
  return {kSolved, local(out), local(err)};
}

std::string WriteErrorLine(std::string_view reason, std::string_view codeset, Language language) {
  // The reason is brought to UTF-8 first, so that the whole line is in one encoding when it is
  // converted back.
  return LocaleFromUtf8(std::string(kProgram) + ": " +
                            Say(language, Text::kWriteFailed, {Utf8FromLocale(reason, codeset)}) +
                            "\n",
                        codeset);
}

std::string AsciiTime(std::int32_t seconds) {
  // Division and remainder truncate toward zero, so a negative time gives parts that are negative
  // or zero: -3661 yields -1, -1 and -1, printed as '-1h-1m-1s'. For 90061 the hours come to 25
  // and wrap to 1, giving '1h01m01s'.
  const std::int32_t s = seconds % 60;
  const std::int32_t q = seconds / 60;
  const std::int32_t m = q % 60;
  const std::int32_t h = (q / 60) % 24;
  // Hours stay within 23 and the other parts within 59 on either side of zero, so the longest text
  // has 12 characters and is never cut short; n is therefore its true length.
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%dh%02dm%02ds", h, m, s);
  return {buffer, static_cast<std::size_t>(n)};
}

}  // namespace cli
