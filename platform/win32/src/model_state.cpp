/*
 * Creates the window system's data with the object and frees it with the object, so a reference
 * from Require lasts no longer than the state that was current.
 */
#include "platform/model_state.h"

#include <stdexcept>

#include "win32_data.h"

namespace platform {

ModelState::ModelState() : data_(std::make_unique<detail::ModelData>()) {}

ModelState::~ModelState() = default;

detail::ModelData& ModelState::Require() {
  ModelState* current = Current();
  if (current == nullptr) {
    throw std::logic_error("the window system has no state: create a platform::ModelState first");
  }
  return current->Data();
}

}  // namespace platform
