/*
 * Gives each state object its own AfxData block and gives the framework one way to reach the
 * current one, which throws without a state.
 */
#include "platform/afx_state.h"

#include <stdexcept>

#include "afx_data.h"

namespace platform {

AfxState::AfxState() : data_(std::make_unique<detail::AfxData>()) {}

AfxState::~AfxState() = default;

detail::AfxData& AfxState::Require() {
  AfxState* current = Current();
  if (current == nullptr) {
    throw std::logic_error("the framework has no state: create a platform::AfxState first");
  }
  return current->Data();
}

}  // namespace platform
