// The one way the view calls into the model for the user's input: model code
// may throw, and Qt's event handlers must not be left by an exception.
#pragma once

#include <exception>

namespace platform::qt::detail {

class Dispatcher {
 public:
  // Runs `action`, a call into the model made for the user's input. An
  // exception it throws goes to KeepException instead of on up.
  template <class Action>
  void Dispatch(Action&& action) {
    ++depth_;
    try {
      action();
    } catch (...) {
      KeepException(std::current_exception());
    }
    --depth_;
  }

 protected:
  Dispatcher() = default;
  Dispatcher(const Dispatcher&) = default;
  Dispatcher& operator=(const Dispatcher&) = default;
  ~Dispatcher() = default;

  // Whether a dispatched action is running (the widgets may be in use
  // further up the stack).
  [[nodiscard]] bool Dispatching() const { return depth_ != 0; }

 private:
  virtual void KeepException(std::exception_ptr error) = 0;

  int depth_ = 0;
};

}  // namespace platform::qt::detail
