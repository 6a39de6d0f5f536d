// The session's end: the signals reach the Qt event loop once, and the view
// ends every box and modal run as the user's Escape and close box would.
#include "platform/qt/session_end.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "view_fixture.h"

namespace view_test {
namespace {

void Soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

TEST_F(ViewTest, EndingTheSessionAnswersTheBoxThenClosesEachRunInnermostFirst) {
  TestDlg outer;
  int answer = 0;
  INT_PTR inner_result = 0;
  std::vector<UINT> inner_commands;
  outer.on_go = [&] {
    // The box is open when the session ends; the handler goes on with the
    // box's Escape answer and opens another run, which ends too.
    answer = outer.MessageBox("text", "caption", MB_OKCANCEL);
    TestDlg inner(IDD_INNER, &outer);
    inner_result = inner.DoModal();
    inner_commands = inner.sys_commands;
  };
  Soon([&] {
    Soon([&] { view_.EndSession(); });
    QTest::mouseClick(Widget<QPushButton>(outer, IDC_GO), Qt::LeftButton);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(inner_result, IDCANCEL);
  EXPECT_EQ(inner_commands, std::vector<UINT>{SC_CLOSE});
  EXPECT_EQ(outer.sys_commands, std::vector<UINT>{SC_CLOSE});
  EXPECT_EQ(outer.cancels, 1);
  view_.EndSession();  // nothing left to end
}

TEST_F(ViewTest, EndingTheSessionWaitsForADialogThatRefusesToClose) {
  TestDlg dialog;
  dialog.on_cancel = [] {};  // the cancel path keeps the window open
  Soon([&] { view_.EndSession(); });
  Soon([&] {
    // Ending the session again does not close it either; the user still can.
    view_.EndSession();
    dialog.on_cancel = nullptr;
    Window(dialog)->close();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.sys_commands, (std::vector<UINT>{SC_CLOSE, SC_CLOSE}));
}

TEST(SessionEnd, TheFirstSignalReachesTheEventLoopOnce) {
  const struct sigaction* none = nullptr;
  struct sigaction before {};
  sigaction(SIGHUP, none, &before);
  int calls = 0;
  {
    QEventLoop loop;
    platform::qt::SessionEnd session_end([&] {
      ++calls;
      raise(SIGINT);  // a second signal while the session ends
      loop.quit();
    });
    EXPECT_EQ(platform::qt::SessionEnd::Received(), 0);
    EXPECT_THROW(platform::qt::SessionEnd([] {}), std::logic_error);
    Soon([] { raise(SIGHUP); });
    loop.exec();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(platform::qt::SessionEnd::Received(), SIGHUP);
  }
  struct sigaction after {};
  sigaction(SIGHUP, none, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the previous action is back";
}

TEST(SessionEndDeathTest, TheProcessDiesOfTheSignalReceived) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(
        {
          platform::qt::SessionEnd session_end([] {});
          raise(signal_number);
          session_end.RaiseReceived();
          std::exit(0);
        },
        ::testing::KilledBySignal(signal_number), "");
  }
  platform::qt::SessionEnd none_received([] {});
  none_received.RaiseReceived();  // returns
}

}  // namespace
}  // namespace view_test
