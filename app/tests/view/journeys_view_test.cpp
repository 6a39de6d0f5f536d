// The main window's journeys through the Qt view (offscreen): keys and clicks
// on the real widgets reach the dialog code, whose results show on them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/main_app.h"
#include "platform/qt/qt_view.h"
#include "platform/view.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

class ViewJourney : public ::testing::Test {
 protected:
  ViewJourney() {
    ui::InstallCalculatorResources();
    platform::AfxWinInit("/opt/Vellumbrix/Vellumbrix.EXE");  // the title: Vellumbrix
  }

  // Runs the main window with `steps` once its event loop runs; the steps
  // end it.
  void Run(const std::function<void(ui::CMainDlg&)>& steps) {
    ui::CopySavedValues(ui::DefaultSavedValues(), dlg_);  // a first start
    app_.m_pMainWnd = &dlg_;
    QTimer::singleShot(0, [&] {
      main_window_ = Window()->windowHandle();
      steps(dlg_);
      if (dlg_.ContinueModal()) {
        QTest::keyClick(Window(), Qt::Key_Escape);
      }
    });
    dlg_.DoModal();
  }

  QDialog* Window() { return view_.DialogWidget(dlg_.m_hWnd); }
  template <class W>
  W* Widget(int id) {
    return qobject_cast<W*>(view_.ControlWidget(platform::GetDlgItem(dlg_.m_hWnd, id)));
  }
  QString Text(int id) {
    if (auto* edit = Widget<QLineEdit>(id)) {
      return edit->text();
    }
    return Widget<QComboBox>(id)->currentText();
  }
  // Keys typed with the caret at the end of the field, as after a click
  // behind its text.
  void Type(int id, const char* keys) {
    QWidget* target = Widget<QLineEdit>(id);
    if (target == nullptr) {
      target = Widget<QComboBox>(id)->lineEdit();
    }
    platform::UserFocus(platform::GetDlgItem(dlg_.m_hWnd, id), -1);
    QTest::keyClicks(target, keys);
  }
  void Click(int id) { QTest::mouseClick(Widget<QPushButton>(id), Qt::LeftButton); }

  const QWindow* main_window_ = nullptr;  // the main window's, while it runs
  platform::AfxState state_;              // first made, last gone
  CMainApp app_;
  platform::qt::QtView view_;
  ui::CMainDlg dlg_;
};

TEST_F(ViewJourney, PlanFromTheListsAndTheMinutes) {
  Run([&](ui::CMainDlg&) {
    QComboBox* size = Widget<QComboBox>(ui::IDC_SIZE_MB);
    QTest::mouseClick(size->lineEdit(), Qt::LeftButton);
    QTest::keyClick(size->lineEdit(), Qt::Key_Down);
    QTest::keyClick(size->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(Text(ui::IDC_SIZE_MB), "4700");
    EXPECT_EQ(Text(ui::IDC_SIZE_KB), "4700000");

    Type(ui::IDC_MINUTES, "");
    QTest::keyClick(Widget<QLineEdit>(ui::IDC_MINUTES), Qt::Key_Backspace);  // the "0"
    Type(ui::IDC_MINUTES, "120");
    EXPECT_EQ(Text(ui::IDC_SECONDS), "7200");
    EXPECT_EQ(Text(ui::IDC_MINUTES), "120");

    QComboBox* audio = Widget<QComboBox>(ui::IDC_AUDIO);
    QTest::mouseClick(audio->lineEdit(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(audio->lineEdit(), Qt::Key_Down);
    }
    EXPECT_EQ(Text(ui::IDC_AUDIO), "448");

    Click(ui::IDC_CALC);
    EXPECT_EQ(Text(ui::IDC_VIDEO), "4697");
    Type(ui::IDC_VIDEO, "");
    QTest::keyClick(Widget<QLineEdit>(ui::IDC_VIDEO), Qt::Key_Return);
  });
  EXPECT_EQ(app_.m_nVideo, 4697);
  EXPECT_EQ(app_.m_nAudio, 448);
  EXPECT_EQ(app_.m_nTime, 7200);
  EXPECT_EQ(app_.m_nSize, 4700000);
}

TEST_F(ViewJourney, KByteTypingDrivesTheMByteField) {
  dlg_.m_nSizeKB = 0;
  Run([&](ui::CMainDlg&) {
    QLineEdit* kbyte = Widget<QLineEdit>(ui::IDC_SIZE_KB);
    Type(ui::IDC_SIZE_KB, "");
    QTest::keyClick(kbyte, Qt::Key_Backspace);  // the "0"
    QStringList shown;
    for (const char* digit : {"4", "7", "0", "0", "0", "0", "0"}) {
      QTest::keyClicks(kbyte, digit);
      shown << Text(ui::IDC_SIZE_MB);
    }
    EXPECT_EQ(shown, (QStringList{"0", "0", "0", "4", "47", "470", "4700"}));
  });
}

TEST_F(ViewJourney, ATextThatIsNoNumberIsReportedInARealMessageBox) {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  const QWindow* box_parent = nullptr;
  Run([&](ui::CMainDlg&) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box_parent = box->windowHandle()->transientParent();
      QTest::keyClick(box, Qt::Key_Return);
    });
    Type(ui::IDC_VIDEO, "x");
    Click(ui::IDC_CLEAR_TIME);
    EXPECT_EQ(Text(ui::IDC_VIDEO), "0") << "the writing put the field back";
  });
  EXPECT_EQ(caption, "Vellumbrix");
  EXPECT_EQ(text, QString::fromUtf8("整数を入力してください。"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(box_parent, main_window_) << "the box is the main window's transient window";
}

TEST_F(ViewJourney, AltSpaceAndAOpenTheAboutBox) {
  QString about_title;
  const QWindow* menu_parent = nullptr;
  const QWindow* about_parent = nullptr;
  Run([&](ui::CMainDlg&) {
    // The model asks for the menu; it opens once the key's handling is over.
    QTest::keyClick(Window(), Qt::Key_Space, Qt::AltModifier);
    QTimer::singleShot(0, [&] {
      // The system menu is open: A picks the about entry, whose box runs
      // modally; it is closed with Escape from inside its own loop.
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        about_title = box->windowTitle();
        about_parent = box->windowHandle()->transientParent();
        QTest::keyClick(box, Qt::Key_Escape);
      });
      QWidget* menu = QApplication::activePopupWidget();
      ASSERT_NE(menu, nullptr);
      menu_parent = menu->windowHandle()->transientParent();
      QTest::keyClick(menu, Qt::Key_A);
    });
    QApplication::processEvents();
    EXPECT_TRUE(dlg_.ContinueModal());
  });
  EXPECT_EQ(about_title, QString::fromUtf8("Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"));
  // Transient windows of the main window, as the window system must know
  // them to place them (Wayland places nothing else).
  EXPECT_EQ(menu_parent, main_window_) << "the system menu";
  EXPECT_EQ(about_parent, main_window_) << "the about box";
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication qt(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
