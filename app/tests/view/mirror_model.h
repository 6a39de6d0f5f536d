// The mirror test's reading of the model, which both of its sides share:
// the desktop a run measures texts with, the dialogs and message boxes it
// records, the stream of events, what a run ends with, and what the window
// manager lets reach the window.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main_app.h"
#include "mirror_events.h"
#include "platform/codepage.h"
#include "platform/view.h"
#include "ui/main_dlg.h"
#include "ui/saved_values.h"

namespace mirror {

using platform::HWND;
using platform::UINT;
using platform::WindowKind;

constexpr UINT kInsert = 0x2D;  // VK_INSERT

QString Q(const std::string& cp932);

bool IsField(HWND window);

// The desktop of a run: the Qt run's answers whether a text fits a field
// (the Qt view measures) are kept, and the headless run is given the same
// answers in the same order; the clipboard is the Qt desktop's, or one in
// memory.
class FitsDesktop final : public platform::Desktop {
 public:
  explicit FitsDesktop(std::vector<bool>& fits, bool replay)
      : fits_(fits), replay_(replay), previous_(platform::SetDesktop(this)) {}
  FitsDesktop(const FitsDesktop&) = delete;
  FitsDesktop& operator=(const FitsDesktop&) = delete;
  ~FitsDesktop() override { platform::SetDesktop(previous_); }

  std::optional<std::string> ClipboardText() override { return Inner().ClipboardText(); }
  void SetClipboardText(std::string_view text) override { Inner().SetClipboardText(text); }
  void Beep(UINT type) override { Inner().Beep(type); }
  bool TextFits(HWND control, std::string_view text) override {
    if (!replay_) {
      fits_.push_back(Inner().TextFits(control, text));
      return fits_.back();
    }
    return next_ < fits_.size() ? fits_[next_++] : Inner().TextFits(control, text);
  }

 private:
  platform::Desktop& Inner() {
    return previous_ != nullptr && !replay_ ? *previous_ : platform::StateDesktop();
  }

  std::vector<bool>& fits_;
  bool replay_;
  std::size_t next_ = 0;
  platform::Desktop* previous_;
};

// Keeps the dialogs in the order they were created, and the message boxes.
class Recorder final : public platform::ViewObserver {
 public:
  Recorder() { platform::AddViewObserver(this); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder() override { platform::RemoveViewObserver(this); }

  void OnDialogCreated(HWND dialog) override { dialogs_.push_back(dialog); }
  void OnDialogDestroyed(HWND dialog) override { std::erase(dialogs_, dialog); }
  void OnMessageBoxOpened(const platform::MessageBoxInfo& box) override {
    boxes.push_back(platform::Cp932ToUtf8(box.text));
  }

  // The dialog the user's input goes to: the last one opened.
  [[nodiscard]] HWND Top() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }
  [[nodiscard]] const std::vector<HWND>& Dialogs() const { return dialogs_; }

  std::vector<std::string> boxes;

 private:
  std::vector<HWND> dialogs_;
};

// The events of a sequence in order; after them (or once stopped), the ones
// that end the run: Escape, then the close box, then EndDialog.
class Stream {
 public:
  explicit Stream(const std::vector<Event>& events) : events_(events) {
    escape_.kind = Kind::kKey;
    escape_.key = platform::VK_ESCAPE;
    escape_.answer_ok = false;
    close_.kind = Kind::kCloseBox;
    close_.answer_ok = false;
    force_.kind = Kind::kForceEnd;
    force_.answer_ok = false;
  }

  // How many of the sequence's events were taken.
  [[nodiscard]] std::size_t Taken() const { return next_; }

  const Event& Next() {
    if (!stopped_ && next_ < events_.size()) {
      current_ = static_cast<int>(next_);
      return events_[next_++];
    }
    current_ = -1;
    ++ending_;
    return ending_ <= 6 ? escape_ : ending_ <= 8 ? close_ : force_;
  }
  // The index of the event taken last; -1 for one that ends the run.
  [[nodiscard]] int Current() const { return current_; }
  void Stop() { stopped_ = true; }

 private:
  const std::vector<Event>& events_;
  std::size_t next_ = 0;
  int current_ = -1;
  int ending_ = 0;
  bool stopped_ = false;
  Event escape_;
  Event close_;
  Event force_;
};

struct Outcome {
  std::vector<std::int32_t> fields;  // CMainDlg's, after it ended
  std::string time_text;
  ui::CSavedValues saved;  // the application object's
  std::vector<std::string> boxes;
  std::string error;
  // The Qt run: the first widget that differed from its window, and after
  // which event.
  std::string mirror;
  int mirror_event = -1;
  // The model's state after each event, with the event's index.
  std::vector<std::pair<int, std::string>> states;
  std::size_t taken = 0;   // events of the sequence applied (the rest came after the end)
  std::vector<bool> fits;  // the Qt view's answers whether a text fits, in order
};

// What the user sees of every dialog, in words.
std::string StateOf(const Recorder& recorder);

Outcome OutcomeOf(const ui::CMainDlg& dlg, const CMainApp& app, const Recorder& recorder);

// Whether a run that leaves out "listaway" skips `event`: the system menu
// and the about box taking over while a list is open.
bool LeftOut(const Event& event, HWND top, const std::set<std::string>& excluded);

// What the window manager lets reach the window: to a minimised one only
// its restoring; to one another application was made active, no keys, and a
// click activates it first.
enum class Reach { kDropped, kActivateFirst, kDirect };
Reach ReachOf(const Event& event, HWND top, HWND main, bool deactivated);

// Whether the window is left active by another application after `event`.
bool DeactivatedAfter(const Event& event, bool deactivated);

}  // namespace mirror
