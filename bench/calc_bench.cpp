// In-process figures for the calculation: one solve, and the derived displays.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calc/conversions.h"
#include "calc/form_record.h"
#include "calc/solver.h"
#include "text/lenient_int.h"

namespace {

void BM_Solve(benchmark::State& state) {
  calc::Inputs in{0, 448, 7200, 4700000, true, 3};
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(calc::Solve(in));
  }
}
BENCHMARK(BM_Solve);

void BM_FormatTime(benchmark::State& state) {
  std::int32_t seconds = 6800;
  for (auto _ : state) {
    benchmark::DoNotOptimize(seconds);
    benchmark::DoNotOptimize(calc::FormatTime(seconds));
  }
}
BENCHMARK(BM_FormatTime);

void BM_ReadLenientInt(benchmark::State& state) {
  std::string_view text = "  448kbps";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(text::ReadLenientInt(text));
  }
}
BENCHMARK(BM_ReadLenientInt);

// The displays the window derives when it opens: audio text, minutes, time
// text and MByte text.
void BM_DeriveDisplays(benchmark::State& state) {
  calc::FormRecord form;
  form.m_nAudio = 448;
  form.m_nSeconds = 6800;
  form.m_nSizeKB = 4700000;
  for (auto _ : state) {
    form.DeriveDisplays();
    benchmark::DoNotOptimize(form);
  }
}
BENCHMARK(BM_DeriveDisplays);

// A whole calculation on a form record, with the displays of the solved case.
void BM_CalculateSecondsCase(benchmark::State& state) {
  calc::FormRecord form;
  form.m_nVideo = 5000;
  form.m_nSizeKB = 4700000;
  form.DeriveDisplays();
  for (auto _ : state) {
    form.m_nSeconds = 0;
    form.audio_text = "448";
    benchmark::DoNotOptimize(calc::Calculate(form));
  }
}
BENCHMARK(BM_CalculateSecondsCase);

}  // namespace

BENCHMARK_MAIN();
