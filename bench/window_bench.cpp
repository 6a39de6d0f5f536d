// In-process figures for the main window and the settings file: a keystroke
// and a press of 計算 through the headless model, the saved values read and
// written by the application's own start-up code, and code page 932
// conversion of the window's texts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/main_app.h"
#include "platform/afxwin.h"
#include "platform/headless.h"
#include "platform/view.h"
#include "ui/main_dlg.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

namespace fs = std::filesystem;

// The main window open (modelessly, as the model allows) with a plan in it.
struct OpenWindow {
  OpenWindow() {
    ui::InstallCalculatorResources();
    ui::CopySavedValues(ui::SavedValuesWith({{"Audio", 448}, {"Time", 7200}, {"Size", 4700000}}),
                        dlg);
    dlg.Create();
  }
  ~OpenWindow() { dlg.DestroyWindow(); }
  [[nodiscard]] platform::HWND Control(int id) const {
    return platform::GetDlgItem(dlg.m_hWnd, id);
  }

  platform::AfxState platform_state;  // first made, last gone
  platform::CWinApp app{"Vellumbrix"};
  platform::HeadlessHost host;
  ui::CMainDlg dlg;
};

// A digit typed at the end of the minutes edit and taken back with
// Backspace: two keystrokes, each a reading, the handler and a writing.
void BM_KeystrokeMinutes(benchmark::State& state) {
  OpenWindow w;
  const platform::HWND minutes = w.Control(ui::IDC_MINUTES);
  platform::UserFocus(minutes, -1);
  for (auto _ : state) {
    platform::UserTypeChar(minutes, "5");
    platform::UserPressKey(w.dlg.m_hWnd, platform::VK_BACK);
  }
  if (w.dlg.m_nSeconds != 7200) {
    state.SkipWithError("the keystrokes did not reach the handler");
  }
  state.counters["per_keystroke"] = benchmark::Counter(
      2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeystrokeMinutes);

// A press of 計算 solving for the video bitrate: reading, solve, writing. The
// video edit is set back to 0 before each press (one WM_SETTEXT).
void BM_PressCalculate(benchmark::State& state) {
  OpenWindow w;
  const platform::HWND video = w.Control(ui::IDC_VIDEO);
  const platform::HWND calc = w.Control(ui::IDC_CALC);
  for (auto _ : state) {
    platform::SetWindowText(video, "0");
    platform::UserClick(calc);
  }
  if (w.dlg.m_nVideo != 4697) {
    state.SkipWithError("the calculation did not run");
  }
}
BENCHMARK(BM_PressCalculate);

void BM_Cp932ToUtf8WindowTexts(benchmark::State& state) {
  const auto* tmpl = ui::CalculatorResources()->FindDialog(ui::IDD_MAIN);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& c : tmpl->controls) {
      const std::string utf8 = platform::Cp932ToUtf8(c.text);
      bytes += utf8.size();
      benchmark::DoNotOptimize(utf8.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Cp932ToUtf8WindowTexts);

// A folder of the benchmark's own, removed at the end.
struct Folder {
  Folder() {
    char pattern[] = "/tmp/vellumbrix-bench-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

const ui::CSavedValues kPlan = ui::SavedValuesWith(
    {{"Video", 4000}, {"Audio", 192}, {"Time", 7200}, {"Size", 4700000}, {"Hosei", 1}});

// The application object as start-up leaves it, its settings file in `folder`.
struct App : CMainApp {
  explicit App(const Folder& folder) {
    m_pszProfileName = (folder.path / "Vellumbrix.INI").string();
    static_cast<ui::CSavedValues&>(*this) = kPlan;
  }
};

// Start-up's reading of the saved values from a file that holds them.
void BM_ReadSixKeys(benchmark::State& state) {
  const platform::AfxState platform_state;
  Folder folder;
  App app(folder);
  app.WriteSavedValues();
  for (auto _ : state) {
    app.ReadSavedValues();
    benchmark::DoNotOptimize(app.m_nVideo);
  }
  if (static_cast<const ui::CSavedValues&>(app) != kPlan) {
    state.SkipWithError("the values did not read back");
  }
}
BENCHMARK(BM_ReadSixKeys);

// Start-up's writing of the saved values on a first run: the file is created.
void BM_SaveSixKeysNewFile(benchmark::State& state) {
  const platform::AfxState platform_state;
  Folder folder;
  App app(folder);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(app.m_pszProfileName);
    state.ResumeTiming();
    app.WriteSavedValues();
  }
}
BENCHMARK(BM_SaveSixKeysNewFile)->Unit(benchmark::kMillisecond);

// A whole run's traffic with the settings file, as the program does it:
// start-up's settings path, the toolkit's standard profile settings and the
// saved values read, the saved values written, and the toolkit's exit step.
// No window: with no template installed the modal run ends at once. With
// range(0) 0 the file holds the values already, so no write changes it; with
// 1 every run is a first start and creates the file.
void BM_RunWithoutWindow(benchmark::State& state) {
  const platform::AfxState platform_state;
  Folder folder;
  const std::string exe = (folder.path / "Vellumbrix.EXE").string();
  const fs::path ini = folder.path / "Vellumbrix.INI";
  const bool first_start = state.range(0) != 0;
  {
    App first(folder);
    first.WriteSavedValues();
  }
  platform::InstallResources(std::make_shared<platform::ResourceSet>());
  platform::HeadlessHost host;
  for (auto _ : state) {
    if (first_start) {
      state.PauseTiming();
      fs::remove(ini);
      state.ResumeTiming();
    }
    CMainApp app;
    if (platform::AfxWinMain(exe) != 0 || !fs::exists(ini)) {
      state.SkipWithError("the run failed");
    }
    benchmark::DoNotOptimize(app.m_nVideo);
  }
}
BENCHMARK(BM_RunWithoutWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A hand-edited file of `range(0)` bytes: comments and sections of junk
// before and after section "Value". Every save changes all six values.
void BM_SaveSixKeysLargeFile(benchmark::State& state) {
  const platform::AfxState platform_state;
  Folder folder;
  const fs::path ini = folder.path / "Vellumbrix.INI";
  {
    std::ofstream out(ini, std::ios::binary);
    std::mt19937 random(42);
    std::size_t written = 0;
    int section = 0;
    const auto target = static_cast<std::size_t>(state.range(0));
    while (written < target) {
      std::string line = (random() % 50 == 0) ? "[Section" + std::to_string(section++) + "]\r\n"
                                              : "Key" + std::to_string(random()) + "=" +
                                                    std::string(random() % 80, 'x') + "\r\n";
      if (written < target / 2 && written + line.size() >= target / 2) {
        line += "[Value]\r\nVideo=1\r\nAudio=2\r\nTime=3\r\nSize=4\r\nHosei=0\r\nPer=3\r\n";
      }
      written += line.size();
      out << line;
    }
  }
  App app(folder);
  for (auto _ : state) {
    ++app.m_nVideo;
    ++app.m_nTime;
    if (!app.WriteSavedValues()) {
      state.SkipWithError("save failed");
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveSixKeysLargeFile)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
