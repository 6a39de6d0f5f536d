// Objects of which one at a time is current, as the platform's states are
// (model_state.h, afx_state.h): constructing one makes it current, and
// destroying it makes the one before current again.
#pragma once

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
    if (current_ == static_cast<T*>(this)) {
      current_ = previous_;
    }
  }

 private:
  static inline T* current_ = nullptr;
  T* previous_;
};

}  // namespace platform::detail
