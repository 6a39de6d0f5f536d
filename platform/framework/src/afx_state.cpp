#include "platform/afx_state.h"

#include <stdexcept>

#include "afx_data.h"

namespace platform {

namespace {

// Which state is current.
AfxState* g_current = nullptr;

}  // namespace

AfxState::AfxState() : data_(std::make_unique<detail::AfxData>()), previous_(g_current) {
  g_current = this;
}

AfxState::~AfxState() {
  if (g_current == this) {
    g_current = previous_;
  }
}

AfxState* AfxState::Current() { return g_current; }

detail::AfxData& AfxState::Require() {
  if (g_current == nullptr) {
    throw std::logic_error("the framework has no state: create a platform::AfxState first");
  }
  return g_current->Data();
}

}  // namespace platform
