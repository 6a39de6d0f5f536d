/*
 * Keeps a chain of model states: constructing one makes it current and remembers the one before,
 * and destroying the current one puts that one back.
 */
#include "platform/model_state.h"

#include <stdexcept>

#include "model_data.h"
#include "platform/window.h"

namespace platform {

namespace {

// Which state is current.
ModelState* g_current = nullptr;

}  // namespace

ModelState::ModelState() : data_(std::make_unique<detail::ModelData>()), previous_(g_current) {
  g_current = this;
}

ModelState::~ModelState() {
  // Destroying a state that is not current leaves g_current alone.
  if (g_current == this) {
    g_current = previous_;
  }
}

ModelState* ModelState::Current() { return g_current; }

detail::ModelData& ModelState::Require() {
  if (g_current == nullptr) {
    throw std::logic_error("the window model has no state: create a platform::ModelState first");
  }
  return g_current->Data();
}

}  // namespace platform
