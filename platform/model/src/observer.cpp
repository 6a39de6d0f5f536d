// The observers and the modal host of the current model state.
#include "platform/observer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model_data.h"
#include "platform/model_state.h"

namespace platform {

void AddViewObserver(ViewObserver* observer) {
  if (observer == nullptr) {
    return;
  }
  auto& observers = ModelState::Require().observers;
  if (std::find(observers.begin(), observers.end(), observer) == observers.end()) {
    observers.push_back(observer);
  }
}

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

}  // namespace platform
