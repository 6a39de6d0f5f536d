// Objects of which one at a time is current, as the platform's states are
// (model_state.h, afx_state.h): constructing one makes it current, and
// destroying it makes the one before current again.
//
// They end in the reverse order of their making. Destroying one that is not
// the current object would leave the chain pointing at a destroyed object
// (the next one made would take it as its previous), so it ends the process
// at once with a message, in every build.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

template <class T>
class MadeCurrent {
 public:
  MadeCurrent(const MadeCurrent&) = delete;
  MadeCurrent& operator=(const MadeCurrent&) = delete;

  // The current object; nullptr when there is none.
  static T* Current() { return current_; }

 protected:
  MadeCurrent() : previous_(current_) { current_ = static_cast<T*>(this); }
  ~MadeCurrent() {
    if (current_ != static_cast<T*>(this)) {
      std::fputs(
          "platform state destroyed out of order: it is not the current one "
          "(states end in the reverse order of their making)\n",
          stderr);
      std::abort();
    }
    current_ = previous_;
  }

 private:
  static inline T* current_ = nullptr;
  T* previous_;
};

}  // namespace platform::detail
