// The framework's state with the window model's under it: everything the
// platform layer keeps between calls, in one object with a lifetime of its
// own. The program creates one before its application object and keeps it
// for the whole run; each test gets a fresh one.
//
// As with ModelState, one is current at a time: constructing one makes it
// (and its model state) current, destroying it puts the one before back.
// With none, AfxGetApp() is nullptr, CWnd::FromHandle finds nothing, and
// constructing a CWinApp or installing a help launcher throws
// std::logic_error.
#pragma once

#include <memory>

#include "platform/made_current.h"
#include "platform/model_state.h"

namespace platform {

namespace detail {
struct AfxData;
}

class AfxState : public detail::MadeCurrent<AfxState> {
 public:
  AfxState();
  ~AfxState();

  // The current state's data, for the framework's own code; throws
  // std::logic_error when there is no current state.
  static detail::AfxData& Require();

  [[nodiscard]] detail::AfxData& Data() { return *data_; }

 private:
  ModelState model_;
  std::unique_ptr<detail::AfxData> data_;
};

}  // namespace platform
