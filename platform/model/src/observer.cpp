// The observers, the modal host and the desktop of the current model state.
#include "platform/observer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "model_data.h"
#include "platform/model_state.h"
#include "platform/window.h"
#include "text/cp932.h"

namespace platform {

// A null observer, or one already in the list, changes nothing, so each listed observer is called
// once per change however often it is added.
void AddViewObserver(ViewObserver* observer) {
  if (observer == nullptr) {
    return;
  }
  auto& observers = ModelState::Require().observers;
  if (std::find(observers.begin(), observers.end(), observer) == observers.end()) {
    observers.push_back(observer);
  }
}

// Does nothing when no state is current, where AddViewObserver would throw through Require: an
// observer may be taken out after the state has gone.
void RemoveViewObserver(ViewObserver* observer) {
  ModelState* state = ModelState::Current();
  if (state == nullptr) {
    return;
  }
  auto& observers = state->Data().observers;
  observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

ModalHost* SetModalHost(ModalHost* host) {
  ModelState* state = ModelState::Current();
  // Clearing the host needs no state; installing one does, and Require throws without it.
  if (state == nullptr && host == nullptr) {
    return nullptr;
  }
  ModalHost*& installed = ModelState::Require().host;
  return std::exchange(installed, host);
}

ModalHost* GetModalHost() {
  ModelState* state = ModelState::Current();
  return state != nullptr ? state->Data().host : nullptr;
}

Desktop* SetDesktop(Desktop* desktop) {
  ModelState* state = ModelState::Current();
  if (state == nullptr && desktop == nullptr) {
    return nullptr;
  }
  return std::exchange(ModelState::Require().desktop, desktop);
}

MemoryDesktop& StateDesktop() {
  auto& data = ModelState::Require();
  if (data.memory_desktop == nullptr) {
    data.memory_desktop = std::make_shared<MemoryDesktop>();
  }
  return *data.memory_desktop;
}

Desktop& GetDesktop() {
  Desktop* installed = ModelState::Require().desktop;
  return installed != nullptr ? *installed : StateDesktop();
}

// Estimates by fixed widths: a control 50 wide has 50 * 7 / 4 = 87, less the frame 81, room for 11
// single-byte characters (77). As a combo box it has 64 left, room for 9 (63).
bool MemoryDesktop::TextFits(HWND control, std::string_view text) {
  constexpr int kCharWidth = 7;
  constexpr int kFrame = 6;
  constexpr int kListButton = 17;
  int room = control->Width() * 7 / 4 - kFrame;
  if (control->Kind() == WindowKind::kComboBox) {
    room -= kListButton;
  }
  int width = 0;
  // Goes by whole characters; one of two bytes counts 14.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = text::Cp932CharLength(text, at);
    width += kCharWidth * static_cast<int>(length);
    at += length;
  }
  return width <= room;
}

}  // namespace platform
