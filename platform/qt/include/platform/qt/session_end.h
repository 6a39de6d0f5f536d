// The end of the session from outside the program: SIGTERM, SIGHUP and
// SIGINT, turned into a call on the Qt event loop. The program ends its main
// window as the close box does, saves, and then dies of the signal.
//
//   platform::qt::SessionEnd session_end([&view] { view.EndSession(); });
//   const int status = platform::AfxWinMain();
//   session_end.RaiseReceived();  // dies of the signal when one came
//   return status;
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform::qt {

class SessionEnd {
 public:
  // Catches the three signals. The handler only writes the signal's number
  // into a pipe; a socket notifier reads it in whichever event loop runs
  // (modal runs and message boxes included) and calls `end` once, at the
  // first signal. Further signals change nothing: they wait for the save.
  // One SessionEnd at a time; a second throws std::logic_error.
  explicit SessionEnd(std::function<void()> end);
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;
  // Puts the signals' previous actions back.
  ~SessionEnd();

  // The first of the signals that arrived; 0 when none did.
  [[nodiscard]] static int Received();
  // When a signal arrived: its default action, so that the process dies of
  // it and its parent sees that. Returns when none arrived.
  void RaiseReceived();

 private:
  void OnReadable();

  std::function<void()> end_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool called_ = false;
};

}  // namespace platform::qt
