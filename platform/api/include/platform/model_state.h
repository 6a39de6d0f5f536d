// The window system's state: everything it keeps between calls, in one
// object with a lifetime of its own. In the window model: the windows, the
// order dialogs were shown in, the observers, the modal host, the installed
// resources and the icons handed out. Over the real Win32 API: the
// framework's window procedures and values for each window, the dialogs in a
// modal run, the installed resources and the icons loaded. What the data
// holds is each window system's own (detail::ModelData).
//
// One state is current at a time: constructing one makes it current, and
// destroying it makes the one before current again, so a test that creates
// its own starts from nothing. With no current state the window system's
// functions find no window, no observer, no host and no resources; creating
// a window or installing anything throws std::logic_error.
#pragma once

#include <memory>

#include "platform/made_current.h"

namespace platform {

namespace detail {
struct ModelData;
}

class ModelState : public detail::MadeCurrent<ModelState> {
 public:
  ModelState();
  ~ModelState();

  // The current state's data, for the window system's own code; throws
  // std::logic_error when there is no current state.
  static detail::ModelData& Require();

  [[nodiscard]] detail::ModelData& Data() { return *data_; }

 private:
  std::unique_ptr<detail::ModelData> data_;
};

}  // namespace platform
