// The display going away under the program (the X server or the Wayland
// compositor ends, or the X connection is killed): Qt's platform plugins end
// the process from inside their event source, with no signal, no
// aboutToQuit and no return to the running loops. The X11 plugin calls
// exit(1) on the GUI thread; the Wayland plugin warns, then calls _exit(1)
// from its event thread, which runs no exit hook.
//
//   platform::qt::DisplayLoss display_loss([&] { ... the hand-back, the save ... });
//   const int status = platform::AfxWinMain();
//   display_loss.Disarm();  // the entry routine has returned: nothing to finish
//
// `finish` runs at most once, on the GUI thread, before the process ends:
// from an exit hook when the process exits there, or when the Wayland
// plugin reports its broken connection (its warning, through Qt's message
// handler): on the GUI thread at once, from its event thread by waking the
// GUI thread, which finishes and ends the process with the plugin's status
// while the event thread waits (a few seconds at most).
#pragma once

#include <functional>

namespace platform::qt {

class DisplayLoss {
 public:
  // Installs the exit hook (once per process) and the message handler, which
  // hands every message on to the handler before it. One DisplayLoss at a
  // time; a second throws std::logic_error. A QCoreApplication must exist.
  explicit DisplayLoss(std::function<void()> finish);
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;
  // Disarms and puts the previous message handler back.
  ~DisplayLoss();

  // From now on nothing is finished.
  void Disarm();

  // Whether a message of Qt's is the Wayland plugin's last word before it
  // ends the process.
  [[nodiscard]] static bool IsWaylandConnectionLoss(const char* message);
};

}  // namespace platform::qt
