// The missing-quantity solver: (video + audio) * time = K * base size.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

#include "calc/conversions.h"
#include "text/lenient_int.h"

namespace calc {

// K: kilobits per KByte as the solver counts them (1009/128), exact in float.
inline constexpr double kKilobitsPerKByte = 1009.0 / 128.0;
// R: the single-precision value nearest to 128/1009, widened exactly.
inline constexpr double kKByteReciprocal = 8513315.0 / 67108864.0;
// P: the single-precision value nearest to 0.01, widened exactly.
inline constexpr double kPercentStep = 5368709.0 / 536870912.0;

static_assert(kKilobitsPerKByte == static_cast<double>(7.8828125F));
static_assert(kKByteReciprocal == static_cast<double>(static_cast<float>(128.0 / 1009.0)));
static_assert(kPercentStep == static_cast<double>(0.01F));

// The rejection text, code page 932:
// "Video,Audio,Time,Sizeのどれか１つだけゼロにして計算して下さい".
inline constexpr std::string_view kRejectionText =
    "Video,Audio,Time,Size\x82\xcc\x82\xc7\x82\xea\x82\xa9\x82\x50\x82\xc2\x82\xbe\x82\xaf"
    "\x83\x5b\x83\x8d\x82\xc9\x82\xb5\x82\xc4\x8c\x76\x8e\x5a\x82\xb5\x82\xc4\x89\xba\x82\xb3"
    "\x82\xa2";

enum class Case { kVideo, kAudio, kSeconds, kSize, kRejected };

struct Inputs {
  std::int32_t video = 0;
  std::int32_t audio = 0;
  std::int32_t seconds = 0;
  std::int32_t size_kb = 0;
  bool overhead = false;     // the authoring overhead is allowed for
  std::int32_t percent = 0;  // the overhead, in percent
};

struct Solution {
  Case which = Case::kRejected;
  // The solved quantity in its own unit (kbps, seconds or KByte); 0 when rejected.
  std::int32_t value = 0;
};

// The case that exactly one zero among video, audio, time and size selects.
Case SelectCase(const Inputs& in) noexcept;

// Solves for the one quantity that is zero, one IEEE double rounding per
// operation in the written order, truncating the result to 32 bits.
Solution Solve(const Inputs& in) noexcept;

// Truncation back to an integer: toward zero to 64 bits, then the low 32 bits;
// a value that is not finite gives 0. A finite x must lie in the 64-bit range,
// -2^63 <= x < 2^63 (every value the solver forms from 32-bit inputs does);
// beyond it the conversion is undefined, and debug builds assert.
std::int32_t Truncate(double x) noexcept;

// A form the solver runs against: the fields, and the five operations it needs
// (read all fields, give the audio combo box's text, set a combo box's text,
// show a message box, write all fields).
template <class F>
concept SolverForm = requires(F& f, std::int32_t n, std::string_view text) {
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nVideo)>, std::int32_t>;
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nAudio)>, std::int32_t>;
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nSeconds)>, std::int32_t>;
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nMinutes)>, std::int32_t>;
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nSizeKB)>, std::int32_t>;
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nHosei)>, std::int32_t>;
  requires std::same_as<std::remove_cvref_t<decltype(f.m_nPer)>, std::int32_t>;
  f.ReadFields();
  { f.AudioText() } -> std::convertible_to<std::string_view>;
  f.ShowAudio(n);
  f.ShowSizeMB(n);
  f.FormatTime(n);
  f.ShowRejection(text);
  f.WriteFields();
};

// The calculate command: read, take the audio figure from the audio combo
// box's text, solve or reject, and always write. Returns the case taken.
template <SolverForm F>
Case Calculate(F& form) {
  form.ReadFields();
  const std::int32_t audio = text::ReadLenientInt(form.AudioText());
  form.m_nAudio = audio;
  const Solution s = Solve(Inputs{form.m_nVideo, audio, form.m_nSeconds, form.m_nSizeKB,
                                  form.m_nHosei != 0, form.m_nPer});
  switch (s.which) {
    case Case::kVideo:
      form.m_nVideo = s.value;
      break;
    case Case::kAudio:
      form.ShowAudio(s.value);
      break;
    case Case::kSeconds:
      form.m_nSeconds = s.value;
      form.m_nMinutes = MinutesFromSeconds(s.value);
      form.FormatTime(s.value);
      break;
    case Case::kSize:
      form.m_nSizeKB = s.value;
      form.ShowSizeMB(form.m_nSizeKB);
      break;
    case Case::kRejected:
      form.ShowRejection(kRejectionText);
      break;
  }
  form.WriteFields();
  return s.which;
}

}  // namespace calc
