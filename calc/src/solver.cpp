// Built with floating-point contraction off and SSE2 doubles: every line below
// is exactly one IEEE double operation, rounded to nearest, in written order.
#include "calc/solver.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace calc {

Case SelectCase(const Inputs& in) noexcept {
  const bool v = in.video == 0;
  const bool a = in.audio == 0;
  const bool t = in.seconds == 0;
  const bool s = in.size_kb == 0;
  if (v) {
    return (!a && !t && !s) ? Case::kVideo : Case::kRejected;
  }
  if (a && !t && !s) {
    return Case::kAudio;
  }
  if (!a && t && !s) {
    return Case::kSeconds;
  }
  if (!a && !t && s) {
    return Case::kSize;
  }
  return Case::kRejected;
}

std::int32_t Truncate(double x) noexcept {
  if (!std::isfinite(x)) {
    return 0;
  }
  // With 32-bit inputs every finite value the solver forms lies well inside
  // the 64-bit range, so the conversion is defined.
  assert(x >= -9223372036854775808.0 && x < 9223372036854775808.0);
  const auto wide = static_cast<std::int64_t>(x);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

namespace {

// The size before authoring: the size field itself, or with the overhead
// on, the size field scaled by 100 / (percent + 100).
double BaseSize(const Inputs& in) noexcept {
  if (!in.overhead) {
    return static_cast<double>(in.size_kb);
  }
  double f = static_cast<double>(in.percent) + 100.0;
  f = 100.0 / f;
  return f * static_cast<double>(in.size_kb);
}

}  // namespace

Solution Solve(const Inputs& in) noexcept {
  const Case which = SelectCase(in);
  switch (which) {
    case Case::kVideo: {
      double x = BaseSize(in) * kKilobitsPerKByte;
      x = x / static_cast<double>(in.seconds);
      x = x - static_cast<double>(in.audio);
      return {which, Truncate(x)};
    }
    case Case::kAudio: {
      double x = BaseSize(in) * kKilobitsPerKByte;
      x = x / static_cast<double>(in.seconds);
      x = x - static_cast<double>(in.video);
      return {which, Truncate(x)};
    }
    case Case::kSeconds: {
      double x = BaseSize(in) * kKilobitsPerKByte;
      const double d = static_cast<double>(in.video) + static_cast<double>(in.audio);
      x = x / d;
      return {which, Truncate(x)};
    }
    case Case::kSize: {
      double x = static_cast<double>(in.video) + static_cast<double>(in.audio);
      x = x * static_cast<double>(in.seconds);
      x = x * kKByteReciprocal;
      std::int32_t s = Truncate(x);
      if (in.overhead) {
        double y = static_cast<double>(in.percent) * kPercentStep;
        y = y + 1.0;
        y = y * static_cast<double>(s);
        s = Truncate(y);
      }
      return {which, s};
    }
    case Case::kRejected:
      break;
  }
  return {Case::kRejected, 0};
}

}  // namespace calc
