// What a DVD-Video disc can play and hold, against a solved form. Bitrates
// are counted here in bit/s (1 kbps = 1024 bit/s) and told with 1000-based
// units, as an encoder's settings are.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli.h"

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
                                     std::int32_t seconds, std::int32_t size_kb) {
  std::vector<std::string> warnings;
  const std::int64_t video_bps = std::int64_t{video} * kBitsPerKbps;
  const std::int64_t total_bps = (std::int64_t{video} + audio) * kBitsPerKbps;
  if (total_bps > kMultiplexLimit) {
    warnings.push_back("video and audio together are " + Rate(total_bps) +
                       ", beyond the DVD-Video multiplex limit of " + Rate(kMultiplexLimit));
  }
  if (video_bps > kVideoLimit) {
    warnings.push_back("video is " + Rate(video_bps) + ", beyond the DVD-Video limit of " +
                       Rate(kVideoLimit));
  }
  switch (which) {
    case calc::Case::kVideo:
      if (video <= 0) {
        warnings.push_back("the video bitrate comes out at " + std::to_string(video_bps) +
                           " bit/s: zero or negative");
      }
      break;
    case calc::Case::kAudio:
      if (audio <= 0) {
        warnings.push_back("the audio bitrate comes out at " +
                           std::to_string(std::int64_t{audio} * kBitsPerKbps) +
                           " bit/s: zero or negative");
      }
      break;
    case calc::Case::kSeconds:
      if (seconds <= 0) {
        warnings.push_back("the running time comes out at " + std::to_string(seconds) +
                           " s: zero or negative");
      }
      break;
    case calc::Case::kSize:
      if (size_kb <= 0) {
        warnings.push_back("the size comes out at " + std::to_string(std::int64_t{size_kb} * 1000) +
                           " bytes: zero or negative");
      }
      break;
    case calc::Case::kRejected:
      break;
  }
  if (size_kb > kLargestDiscKB) {
    warnings.push_back("the size is " + std::to_string(std::int64_t{size_kb} * 1000) + " bytes (" +
                       std::to_string(size_kb / 1000) + " MB), beyond the largest DVD of " +
                       std::to_string(kLargestDiscKB * 1000) + " bytes (" +
                       std::to_string(kLargestDiscKB / 1000) + " MB, dual layer)");
  }
  return warnings;
}

}  // namespace cli
