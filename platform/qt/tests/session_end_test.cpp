// The session's end: the signals reach the Qt event loop once, and the view
// ends every box and modal run as the user's Escape and close box would.
#include "platform/qt/session_end.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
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

// What is open on the screen when the session ends, inside the dialog's
// modal run: the menus run loops of their own.
enum class Open { kContextMenu, kSystemMenu, kList };

class SessionEndOpenTest : public ViewTest, public ::testing::WithParamInterface<Open> {};

TEST_P(SessionEndOpenTest, EndingTheSessionClosesAnOpenMenuOrListFirst) {
  {
    TestDlg dialog;
    const auto open = [&] {
      switch (GetParam()) {
        case Open::kContextMenu:
          SetFocus(dialog.Item(IDC_SIZE));
          QTest::keyClick(Widget<QLineEdit>(dialog, IDC_SIZE), Qt::Key_F10, Qt::ShiftModifier);
          break;
        case Open::kSystemMenu:
          QTest::keyClick(Window(dialog), Qt::Key_Space, Qt::AltModifier);
          break;
        case Open::kList:
          SetFocus(dialog.Item(IDC_MB));
          QTest::keyClick(Widget<QComboBox>(dialog, IDC_MB)->lineEdit(), Qt::Key_F4);
          break;
      }
    };
    bool was_open = false;
    bool stuck = false;
    Soon([&] {
      open();
      Soon([&] {
        was_open = QApplication::activePopupWidget() != nullptr;
        view_.EndSession();
      });
    });
    // Should the run not end, the popup is closed by hand, so the case
    // fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      stuck = true;
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
      }
      if (IsWindow(dialog.m_hWnd) != FALSE) {
        dialog.EndDialog(IDABORT);
      }
    });
    guard.start(3000);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(was_open);
    EXPECT_FALSE(stuck);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(dialog.sys_commands.back(), static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(dialog.cancels, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EachKind, SessionEndOpenTest,
                         ::testing::Values(Open::kContextMenu, Open::kSystemMenu, Open::kList),
                         [](const ::testing::TestParamInfo<Open>& test) {
                           switch (test.param) {
                             case Open::kContextMenu:
                               return std::string("ContextMenu");
                             case Open::kSystemMenu:
                               return std::string("SystemMenu");
                             case Open::kList:
                               break;
                           }
                           return std::string("List");
                         });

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
