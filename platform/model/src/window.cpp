// A window's own accessors.
#include "platform/window.h"

namespace platform {

Window::~Window() = default;

HWND Window::FindChild(int id) const {
  for (HWND child : children_) {
    if (child->id_ == id) {
      return child;
    }
  }
  return nullptr;
}

bool Window::AcceptsInput() const {
  if (!IsEnabled() || !IsVisible()) {
    return false;
  }
  // The test climbs the parent chain, so one disabled or hidden ancestor blocks every window below
  // it.
  return parent_ == nullptr || parent_->AcceptsInput();
}

bool Window::IsDefaultButton() const {
  return kind_ == WindowKind::kPushButton && (style_ & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

RECT Window::ClientRect() const {
  if (client_cx_ >= 0) {
    return {0, 0, client_cx_, client_cy_};
  }
  // MulDiv: rounded to the nearest pixel.
  const auto scale = [](int units, int base, int divisor) {
    // Adding half the divisor before the truncating division rounds a non-negative size: a cx_ of
    // 101 gives (707 + 2) / 4 = 177, where 176.75 was exact.
    return (units * base + divisor / 2) / divisor;
  };
  return {0, 0, scale(cx_, 7, 4), scale(cy_, 13, 8)};
}

}  // namespace platform
