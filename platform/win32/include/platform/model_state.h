// The window system's state over the real Win32 API: what the framework's
// window procedures and values are for each window, which dialogs are in a
// modal run, the installed resources and the icons made from them, in one
// object with a lifetime of its own (made current as the window model's is).
#pragma once

#include <memory>

#include "platform/made_current.h"

namespace platform {

namespace detail {
struct Win32Data;
}

class ModelState : public detail::MadeCurrent<ModelState> {
 public:
  ModelState();
  ~ModelState();

  // The current state's data; throws std::logic_error when there is none.
  static detail::Win32Data& Require();

  [[nodiscard]] detail::Win32Data& Data() { return *data_; }

 private:
  std::unique_ptr<detail::Win32Data> data_;
};

}  // namespace platform
