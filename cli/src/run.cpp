#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "calc/form_record.h"
#include "calc/solver.h"
#include "cli/cli.h"
#include "text/lenient_int.h"

#ifndef VELLUMBRIX_VERSION
#define VELLUMBRIX_VERSION "0"
#endif

namespace cli {

namespace {

constexpr std::string_view kProgram = "vellumbrix-calc";

constexpr std::string_view kUsage =
    "Usage: vellumbrix-calc [--video KBPS] [--audio KBPS] [--time SECONDS]\n"
    "                       [--size KBYTE] [--overhead PERCENT] [--json]\n"
    "\n"
    "Plans a DVD encode: give three of video bitrate, audio bitrate, running\n"
    "time and target size; the one left out (or given as 0) is computed.\n"
    "\n"
    "  --video KBPS        video bitrate, kilobits per second (1K = 1024)\n"
    "  --audio KBPS        audio bitrate, kilobits per second (1K = 1024)\n"
    "  --time SECONDS      running time in seconds, or H:MM:SS, or M:SS\n"
    "  --size KBYTE        target size in KByte (1K = 1000), or NMB for N MByte\n"
    "  --overhead PERCENT  allow for the size growing by PERCENT during authoring\n"
    "  --json              print one JSON object instead of name=value lines\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Values are signed 32-bit integers. Output: case, video, audio, seconds,\n"
    "minutes, time, size_kb, size_mb, video_bps, audio_bps.\n"
    "Exit status: 0 solved, 1 not exactly one quantity zero, 2 bad usage.\n";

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

Outcome Run(std::span<const std::string_view> args) {
  const auto parsed = ParseArgs(args);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    return {2, "", std::string(kProgram) + ": " + error->message + "\n"};
  }
  const auto& options = std::get<Options>(parsed);
  if (options.help) {
    return {0, std::string(kUsage), ""};
  }
  if (options.version) {
    return {0, std::string(kProgram) + " " + VELLUMBRIX_VERSION + "\n", ""};
  }

  // The form as the window holds it once it has opened with these values.
  calc::FormRecord form;
  form.m_nVideo = options.video;
  form.m_nAudio = options.audio;
  form.m_nSeconds = options.seconds;
  form.m_nSizeKB = options.size_kb;
  form.m_nHosei = options.overhead ? 1 : 0;
  form.m_nPer = options.overhead.value_or(0);
  form.DeriveDisplays();

  const calc::Case which = calc::Calculate(form);
  if (which == calc::Case::kRejected) {
    return {1, "", Utf8FromCp932(form.message) + "\n"};
  }

  nlohmann::ordered_json result;
  result["case"] = CaseName(which);
  result["video"] = form.m_nVideo;
  result["audio"] = form.m_nAudio;
  result["seconds"] = form.m_nSeconds;
  result["minutes"] = form.m_nMinutes;
  result["time"] = Utf8FromCp932(form.m_strTime);
  result["size_kb"] = form.m_nSizeKB;
  result["size_mb"] = text::ReadLenientInt(form.size_mb_text);
  result["video_bps"] = std::int64_t{form.m_nVideo} * 1024;
  result["audio_bps"] = std::int64_t{form.m_nAudio} * 1024;

  if (options.json) {
    return {0, result.dump() + "\n", ""};
  }
  std::string out;
  for (const auto& [name, value] : result.items()) {
    out += name;
    out += '=';
    out += value.is_string() ? value.get<std::string>() : value.dump();
    out += '\n';
  }
  return {0, out, ""};
}

}  // namespace cli
