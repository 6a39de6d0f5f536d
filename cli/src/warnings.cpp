// What a DVD-Video disc can play and hold, against a solved form. Bitrates
// are counted here in bit/s (1 kbps = 1024 bit/s) and told with 1000-based
// units, as an encoder's settings are.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "messages.h"

namespace cli {

namespace {

constexpr std::int64_t kBitsPerKbps = 1024;
constexpr std::int64_t kMultiplexLimit = 10'080'000;  // bit/s, video and audio together
constexpr std::int64_t kVideoLimit = 9'800'000;       // bit/s
constexpr std::int64_t kLargestDiscKB = 8'400'000;    // 8400 MB, dual layer

// "10.29 Mbit/s": bit/s in Mbit/s with two decimals, rounded half up.
std::string Mbits(std::int64_t bps) {
  const std::int64_t hundredths = (bps + 5'000) / 10'000;
  const std::int64_t fraction = hundredths % 100;
  return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
         std::to_string(fraction) + " Mbit/s";
}

std::string Rate(std::int64_t bps) { return std::to_string(bps) + " bit/s (" + Mbits(bps) + ")"; }

}  // namespace

std::vector<std::string> DvdWarnings(calc::Case which, std::int32_t video, std::int32_t audio,
                                     std::int32_t seconds, std::int32_t size_kb,
                                     Language language) {
  std::vector<std::string> warnings;
  auto say = [&warnings, language](Text text, std::initializer_list<std::string_view> args) {
    warnings.push_back(Say(language, text, args));
  };
  const std::int64_t video_bps = std::int64_t{video} * kBitsPerKbps;
  const std::int64_t total_bps = (std::int64_t{video} + audio) * kBitsPerKbps;
  if (total_bps > kMultiplexLimit) {
    say(Text::kMultiplex, {Rate(total_bps), Rate(kMultiplexLimit)});
  }
  if (video_bps > kVideoLimit) {
    say(Text::kVideoLimit, {Rate(video_bps), Rate(kVideoLimit)});
  }
  switch (which) {
    case calc::Case::kVideo:
      if (video <= 0) {
        say(Text::kVideoAtZero, {std::to_string(video_bps)});
      }
      break;
    case calc::Case::kAudio:
      if (audio <= 0) {
        say(Text::kAudioAtZero, {std::to_string(std::int64_t{audio} * kBitsPerKbps)});
      }
      break;
    case calc::Case::kSeconds:
      if (seconds <= 0) {
        say(Text::kTimeAtZero, {std::to_string(seconds)});
      }
      break;
    case calc::Case::kSize:
      if (size_kb <= 0) {
        say(Text::kSizeAtZero, {std::to_string(std::int64_t{size_kb} * 1000)});
      }
      break;
    case calc::Case::kRejected:
      break;
  }
  if (size_kb > kLargestDiscKB) {
    say(Text::kBeyondTheDisc,
        {std::to_string(std::int64_t{size_kb} * 1000), std::to_string(size_kb / 1000),
         std::to_string(kLargestDiscKB * 1000), std::to_string(kLargestDiscKB / 1000)});
  }
  return warnings;
}

}  // namespace cli
