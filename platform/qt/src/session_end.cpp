// The session-end signals: a self-pipe written by the signal handler and
// read by a socket notifier in the Qt event loop.
#include "platform/qt/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <utility>

namespace platform::qt {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// A signal handler reaches nothing but objects of static storage: the pipe's
// two ends and the first signal. Nothing else in the program keeps state so.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;
struct sigaction g_previous[kSignals.size()];

void OnSignal(int signal_number) {
  const int saved_errno = errno;
  if (g_received == 0) {
    g_received = signal_number;
  }
  const auto byte = static_cast<unsigned char>(signal_number);
  // Non-blocking: when the pipe is full, a byte is waiting there already.
  ssize_t ignored = write(g_pipe[1], &byte, 1);
  static_cast<void>(ignored);
  errno = saved_errno;
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> end) : end_(std::move(end)) {
  if (g_pipe[0] >= 0) {
    throw std::logic_error("only one SessionEnd at a time");
  }
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    throw std::runtime_error("no pipe for the session-end signals");
  }
  g_received = 0;
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kSignals) {
    sigaddset(&action.sa_mask, signal_number);
  }
  // The save's system calls go on where a signal interrupts them.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &action, &g_previous[i]);
  }
}

SessionEnd::~SessionEnd() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &g_previous[i], nullptr);
  }
  notifier_.reset();
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

int SessionEnd::Received() { return g_received; }

void SessionEnd::RaiseReceived() {
  const int signal_number = g_received;
  if (signal_number == 0) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
}

void SessionEnd::OnReadable() {
  std::array<unsigned char, 64> bytes{};
  while (read(g_pipe[0], bytes.data(), bytes.size()) > 0) {
  }
  if (!called_ && g_received != 0) {
    called_ = true;
    end_();
  }
}

}  // namespace platform::qt
