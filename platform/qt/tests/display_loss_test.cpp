// The display going away: what is to be finished runs once, on the GUI
// thread, whether the process exits there or the Wayland plugin reports its
// broken connection from its own thread before it ends the process.
#include "platform/qt/display_loss.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char* kBroke = "The Wayland connection broke. Did the Wayland compositor die?";

// Tells on standard error, for the death tests' parent, that `finish` ran
// and on which thread.
void SayFinished() {
  const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
  std::fprintf(stderr, "finished on the %s thread\n", gui ? "GUI" : "other");
}

TEST(DisplayLoss, TellsThePluginsLastWordFromOtherMessages) {
  const struct {
    const char* message;
    bool loss;
  } cases[] = {
      {kBroke, true},
      {"The Wayland connection broke during blocking read event. Did the Wayland compositor die?",
       true},
      {"The Wayland connection experienced a fatal error: Protocol error", true},
      {"The Wayland connection experienced a fatal error during blocking read event: Broken pipe",
       true},
      {"The X11 connection broke (error 1). Did the X11 server die?", false},
      {"Wayland does not support QWindow::requestActivate()", false},
      {"qt.qpa.wayland: The Wayland connection broke", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::qt::DisplayLoss::IsWaylandConnectionLoss(c.message), c.loss) << c.message;
  }
}

TEST(DisplayLoss, OnTheGuiThreadTheLossFinishesOnceAndDisarmedNothing) {
  int calls = 0;
  {
    platform::qt::DisplayLoss loss([&] { ++calls; });
    EXPECT_THROW(platform::qt::DisplayLoss([] {}), std::logic_error);
    qWarning("Some other warning");
    EXPECT_EQ(calls, 0);
    qWarning("%s", kBroke);
    EXPECT_EQ(calls, 1);
    qWarning("%s", kBroke);
    EXPECT_EQ(calls, 1) << "finished once only";
  }
  {
    platform::qt::DisplayLoss disarmed([&] { ++calls; });
    disarmed.Disarm();
    qWarning("%s", kBroke);
  }
  qWarning("%s", kBroke);  // no DisplayLoss: the handler before it is back
  EXPECT_EQ(calls, 1);
}

TEST(DisplayLossDeathTest, ExitingFinishesFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Registered before the hook, so run after it: the process ends
        // there, before the test program's own objects are torn down under
        // a QApplication that is still alive.
        std::atexit([] { _exit(1); });
        platform::qt::DisplayLoss loss(SayFinished);
        std::exit(1);
      },
      ::testing::ExitedWithCode(1), "finished on the GUI thread");
}

TEST(DisplayLossDeathTest, TheLossOnAnotherThreadFinishesOnTheGuiThreadWhichEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::qt::DisplayLoss loss(SayFinished);
        // As the plugin's event thread does: its warning, then _exit. The
        // status 3 would show that the GUI thread had not ended the process.
        std::thread plugin([] {
          qWarning("%s", kBroke);
          _exit(3);
        });
        plugin.detach();
        QEventLoop running;
        running.exec();
      },
      ::testing::ExitedWithCode(1), "finished on the GUI thread");
}

TEST(DisplayLossDeathTest, TheLossOnAnotherThreadWaitsWhileTheGuiThreadFinishes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The GUI thread's own warning comes first and it is finishing when
        // the plugin's thread warns too: that thread must not end the
        // process (status 3) until the GUI thread has finished.
        platform::qt::DisplayLoss loss([] {
          std::thread plugin([] {
            qWarning("%s", kBroke);
            _exit(3);
          });
          plugin.detach();
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          SayFinished();
        });
        qWarning("%s", kBroke);
        for (;;) {
          pause();
        }
      },
      ::testing::ExitedWithCode(3), "finished on the GUI thread");
}

}  // namespace
