// The display going away: an exit hook, and Qt's message handler for the
// Wayland plugin's last warning. What to finish is process-wide, as the
// hook and the handler are plain functions.
#include "platform/qt/display_loss.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace platform::qt {

namespace {

// The Wayland plugin's status when it ends the process.
constexpr int kWaylandLossStatus = 1;
// How long the plugin's event thread is held while the GUI thread saves.
constexpr std::chrono::seconds kFinishWait{5};

std::mutex g_mutex;
std::condition_variable g_finished;
std::function<void()> g_finish;  // empty once run or disarmed
bool g_done = false;             // `finish` has run or was disarmed
bool g_armed_once = false;       // the exit hook is registered
bool g_live = false;             // a DisplayLoss exists
QtMessageHandler g_previous = nullptr;

bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void MarkDone() {
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_done = true;
  }
  g_finished.notify_all();
}

// Runs `finish` if it is still due, without telling the waiters; on the
// GUI thread only.
void RunFinishIfDue() {
  std::function<void()> finish;
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    finish = std::exchange(g_finish, nullptr);
  }
  if (finish) {
    finish();
  }
}

// Runs `finish` if it is still due and tells the waiters; on the GUI thread
// only.
void FinishNow() {
  RunFinishIfDue();
  MarkDone();
}

void AtExit() {
  if (OnGuiThread()) {
    FinishNow();
  }
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (g_previous != nullptr) {
    g_previous(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
  if (!DisplayLoss::IsWaylandConnectionLoss(message.toUtf8().constData())) {
    return;
  }
  if (OnGuiThread()) {
    // The plugin ends the process when this returns.
    FinishNow();
    return;
  }
  std::unique_lock<std::mutex> lock(g_mutex);
  if (g_done) {
    return;
  }
  // Still due: the GUI thread is woken. Already taken: the GUI thread is
  // finishing (its own warning came first), and the plugin must not end the
  // process under it. Either way the plugin's thread waits here.
  const bool due = static_cast<bool>(g_finish);
  lock.unlock();
  if (due) {
    // The GUI thread finishes and ends the process itself, so that nothing
    // of the program runs on after the save.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          // Not marked done: the plugin's thread would wake and end the
          // process while this one is still on its way to its own end.
          RunFinishIfDue();
          std::fflush(nullptr);
          _exit(kWaylandLossStatus);
        },
        Qt::QueuedConnection);
  }
  lock.lock();
  g_finished.wait_for(lock, kFinishWait, [] { return g_done; });
}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> finish) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_live) {
    throw std::logic_error("only one DisplayLoss at a time");
  }
  g_live = true;
  g_finish = std::move(finish);
  g_done = false;
  if (!g_armed_once) {
    g_armed_once = true;
    std::atexit(AtExit);
  }
  g_previous = qInstallMessageHandler(OnMessage);
}

DisplayLoss::~DisplayLoss() {
  Disarm();
  qInstallMessageHandler(g_previous);
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_previous = nullptr;
  g_live = false;
}

void DisplayLoss::Disarm() {
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_finish = nullptr;
  }
  MarkDone();
}

bool DisplayLoss::IsWaylandConnectionLoss(const char* message) {
  constexpr std::array<std::string_view, 2> kLosses{
      "The Wayland connection broke", "The Wayland connection experienced a fatal error"};
  const std::string_view text(message);
  return std::ranges::any_of(kLosses,
                             [text](std::string_view loss) { return text.starts_with(loss); });
}

}  // namespace platform::qt
