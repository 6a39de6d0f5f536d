// Modal runs in real event loops, message boxes as real QMessageBoxes, and
// the window's chrome: the close box, the system menu, minimizing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "view_fixture.h"

namespace view_test {
namespace {

// Runs `step` once the event loop that is about to run gets going.
void Soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// The step is queued before DoModal blocks, so it runs inside the modal loop, when m_hWnd has a
// window behind it. It copies what it sees into locals because m_hWnd is null again once DoModal
// returns.
TEST_F(ViewTest, DoModalRunsARealModalWindowUntilTheDialogEnds) {
  TestDlg dialog;
  bool was_modal = false;
  bool was_visible = false;
  Soon([&] {
    QDialog* window = view_.DialogWidget(dialog.m_hWnd);
    // ASSERT_NE returns from the function around it, which here is the step and not the test.
    ASSERT_NE(window, nullptr);
    was_modal = QApplication::activeModalWidget() == window;
    was_visible = window->isVisible();
    QTest::keyClicks(window->focusWidget(), "12");
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(was_modal);
  EXPECT_TRUE(was_visible);
  // One EN_CHANGE for each of the two characters typed, both from IDC_SIZE, so the focus starts in
  // that field; the Escape that ends the run changes no text.
  EXPECT_EQ(dialog.notes, std::vector<Note>(2, Note{IDC_SIZE, EN_CHANGE}));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(ViewTest, ModalRunsNestAndTheOwnerTakesNoInputMeanwhile) {
  TestDlg outer;
  INT_PTR inner_result = 0;
  bool inner_was_modal = false;
  bool outer_was_disabled = false;
  // The handler runs inside the mouse click sent below and blocks there in inner.DoModal, so the
  // inner run sits on the stack of the outer run's step. The inner step must be queued before that
  // call, or nothing would press Return in the inner dialog.
  outer.on_go = [&] {
    TestDlg inner(IDD_INNER, &outer);
    Soon([&] {
      QDialog* window = view_.DialogWidget(inner.m_hWnd);
      ASSERT_NE(window, nullptr);
      inner_was_modal = QApplication::activeModalWidget() == window;
      outer_was_disabled = IsWindowEnabled(outer.m_hWnd) == FALSE;
      // Keys that still reach the owner's window are refused by the model.
      QTest::keyClick(view_.DialogWidget(outer.m_hWnd), Qt::Key_Escape);
      QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    });
    inner_result = inner.DoModal();
  };
  Soon([&] {
    // This click returns only after on_go has, and so after the inner run has ended. The checks
    // that follow therefore see the outer dialog as the inner one left it.
    QTest::mouseClick(Widget<QPushButton>(outer, IDC_GO), Qt::LeftButton);
    // Back in the outer run, which goes on until Escape.
    EXPECT_EQ(outer.cancels, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), view_.DialogWidget(outer.m_hWnd));
    QTest::keyClick(view_.DialogWidget(outer.m_hWnd), Qt::Key_Escape);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(inner_result, IDOK);
  EXPECT_TRUE(inner_was_modal);
  EXPECT_TRUE(outer_was_disabled);
  // Two Escapes were sent to the outer window, but the one sent during the inner run must not
  // count; the single cancel is the later one, which ends the outer run.
  EXPECT_EQ(outer.cancels, 1);
}

TEST_F(ViewTest, AHandlerThatThrowsEndsTheRunAndTheExceptionLeavesDoModal) {
  TestDlg dialog;
  dialog.on_go = [] { throw std::runtime_error("handler failed"); };
  // The throw happens below DoModal, inside Qt's delivery of the click. Qt does not support
  // exceptions passing through its event handling, so what matters is that the exception comes out
  // of DoModal itself, with the window gone and no modal widget left behind.
  Soon([&] { QTest::mouseClick(Widget<QPushButton>(dialog, IDC_GO), Qt::LeftButton); });
  EXPECT_THROW(dialog.DoModal(), std::runtime_error);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ViewTest, TheCloseBoxAsksTheModelAndTheWindowStaysUntilItEnds) {
  TestDlg dialog;
  // An empty function counts the cancel without ending the dialog. Setting on_cancel back to
  // nullptr restores the ending, so the second close gives IDCANCEL.
  dialog.on_cancel = [] {};  // refuses to end
  bool stayed = false;
  Soon([&] {
    QDialog* window = view_.DialogWidget(dialog.m_hWnd);
    window->close();
    // Both halves are needed: a window could stay visible after its run was told to end, or be
    // hidden while the run goes on.
    stayed = window->isVisible() && dialog.ContinueModal() != FALSE;
    dialog.on_cancel = nullptr;
    window->close();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dialog.cancels, 2);
  // A refused close is reported like an accepted one: two calls of close() make two SC_CLOSE
  // commands and two cancels.
  EXPECT_EQ(dialog.sys_commands, (std::vector<UINT>{SC_CLOSE, SC_CLOSE}));
}

// One message box and the answer given to it. The buttons stand in the order of
// QMessageBox::buttons(), and press indexes that same list: in the MB_YESNO row, press 1 is the
// second button, so the result is IDNO.
struct BoxCase {
  UINT type;
  QMessageBox::Icon icon;
  QStringList buttons;
  int press;  // index of the button pressed
  int result;
};

TEST_F(ViewTest, MessageBoxesAreRealModalBoxesOverTheirOwner) {
  const BoxCase cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning, {"OK"}, 0, IDOK},
      {MB_YESNO | MB_ICONQUESTION,
       QMessageBox::Question,
       {Q("はい(&Y)"), Q("いいえ(&N)")},
       1,
       IDNO},
      {MB_OKCANCEL | MB_ICONINFORMATION,
       QMessageBox::Information,
       {"OK", Q("キャンセル")},
       1,
       IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONHAND,
       QMessageBox::Critical,
       {Q("再試行(&R)"), Q("キャンセル")},
       0,
       IDRETRY},
      {MB_ABORTRETRYIGNORE,
       QMessageBox::NoIcon,
       {Q("中止(&A)"), Q("再試行(&R)"), Q("無視(&I)")},
       2,
       IDIGNORE},
  };
  const auto dialog = Open();
  for (const BoxCase& c : cases) {
    // Declared inside the loop so each case starts empty; the step appends to buttons, and
    // captions left from the case before would break the comparison.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    const QWidget* parent = nullptr;
    bool owner_disabled = false;
    // MessageBox blocks until the box is answered, so the box can be looked at only from a step
    // inside its loop. The click comes last because it ends the box.
    Soon([&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      parent = box->parentWidget();
      owner_disabled = IsWindowEnabled(dialog->m_hWnd) == FALSE;
      for (QAbstractButton* button : box->buttons()) {
        buttons << button->text();
      }
      box->buttons().at(c.press)->click();
    });
    const int result = dialog->MessageBox(J("整数を入力してください。"), J("題").c_str(), c.type);
    EXPECT_EQ(result, c.result) << "type " << c.type;
    EXPECT_EQ(title, Q("題"));
    EXPECT_EQ(text, Q("整数を入力してください。"));
    EXPECT_EQ(icon, c.icon) << "type " << c.type;
    EXPECT_EQ(buttons, c.buttons) << "type " << c.type;
    EXPECT_EQ(parent, Window(*dialog));
    EXPECT_TRUE(owner_disabled);
    // The owner must be enabled again after each box, not just after the last, since the same
    // dialog owns the next one.
    EXPECT_TRUE(IsWindowEnabled(dialog->m_hWnd));
  }
}

TEST_F(ViewTest, EscapeInAMessageBoxGivesWhatTheBoxTypeAllows) {
  const auto dialog = Open();
  struct Case {
    UINT type;
    int result;
  };
  // With OK as the only button, Escape counts as OK; where the type has a Cancel button, Escape
  // gives IDCANCEL.
  for (const Case c :
       {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNOCANCEL, IDCANCEL}}) {
    Soon([] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(dialog->MessageBox("text", "caption", c.type), c.result) << "type " << c.type;
  }
  // A Yes/No box has no answer for Escape: it stays until a button is pressed.
  bool stayed = false;
  Soon([&] {
    QWidget* box = QApplication::activeModalWidget();
    QTest::keyClick(box, Qt::Key_Escape);
    box->close();
    stayed = QApplication::activeModalWidget() == box && box->isVisible();
    qobject_cast<QMessageBox*>(box)->buttons().at(0)->click();
  });
  // MB_DEFBUTTON2 makes No the default, so IDYES can come only from the click on button 0, not
  // from a default answer to Escape or close().
  EXPECT_EQ(dialog->MessageBox("text", "caption", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_TRUE(stayed);
}

// The box's text is no field: clicking it leaves the focus on the button,
// so Enter still answers the box.
TEST_F(ViewTest, AClickOnAMessageBoxsTextLeavesTheFocusOnItsButton) {
  const auto dialog = Open();
  QString focused;
  // Without this flag the test would also pass if no label matched, as the focus would rest on the
  // button with nothing clicked.
  bool text_found = false;
  Soon([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text() == box->text()) {
        text_found = true;
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, label->height() / 2));
      }
    }
    // qobject_cast gives null for a null pointer too, so a box with no focus widget is reported
    // the same way as one whose focus is on something else.
    auto* button = qobject_cast<QAbstractButton*>(box->focusWidget());
    focused = button != nullptr ? button->text() : QStringLiteral("(not a button)");
    box->buttons().at(0)->click();
  });
  EXPECT_EQ(dialog->MessageBox("text", "caption", MB_OKCANCEL), IDOK);
  EXPECT_TRUE(text_found);
  EXPECT_EQ(focused, "OK");
}

TEST_F(ViewTest, TheSystemMenuListsTheModelsEntriesAndTakesAccessKeys) {
  const auto dialog = Open();
  QDialog* window = Window(*dialog);
  QStringList entries;
  // The model asks for the menu; it opens once the key's handling is over.
  QTest::keyClick(window, Qt::Key_Space, Qt::AltModifier);
  // Queued after the key press, so the step comes behind the opening of the menu and finds it as
  // the active popup.
  Soon([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (const QAction* action : menu->actions()) {
      entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // The A key matches the access key in "About(&A)...", which is what puts IDM_ABOUT in the list
    // of commands below.
    QTest::keyClick(menu, Qt::Key_A);
  });
  QApplication::processEvents();
  EXPECT_EQ(entries,
            QStringList({Q("移動(&M)"), "-", Q("閉じる(&C)\tAlt+F4"), "-", "About(&A)..."}));
  // Alt+Space is the system command SC_KEYMENU, as on the platform.
  EXPECT_EQ(dialog->sys_commands, (std::vector<UINT>{SC_KEYMENU, IDM_ABOUT}));

  // Shift+F10 and the Menu key with the focus on a button, and a right-click
  // on the background, open it too; choosing Close closes.
  SetFocus(dialog->Item(IDC_GO));
  int opened = 0;
  // Closes the menu without choosing, so these two openings add no system command. The count rises
  // only after the ASSERT, so an opened of 2 means that both keys brought up a menu.
  const auto close_menu = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ++opened;
    menu->close();
  };
  QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
  Soon(close_menu);
  QApplication::processEvents();
  QTest::keyClick(window, Qt::Key_Menu);
  Soon(close_menu);
  QApplication::processEvents();
  EXPECT_EQ(opened, 2);
  // Two pixels in from the bottom right corner, to hit the window itself and not a control.
  const QPoint background(window->width() - 2, window->height() - 2);
  QTest::mouseClick(window, Qt::RightButton, {}, background);
  Soon([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pos(), window->mapToGlobal(background));
    // Separators count as actions: index 0 is Move, 1 the separator and 2 Close.
    menu->setActiveAction(menu->actions().at(2));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QApplication::processEvents();
  // The list has grown since the start of the test: the first two entries are from Alt+Space and
  // About, and only SC_CLOSE is new. Shift+F10, the Menu key and the right-click leave no
  // SC_KEYMENU.
  EXPECT_EQ(dialog->sys_commands, (std::vector<UINT>{SC_KEYMENU, IDM_ABOUT, SC_CLOSE}));
  EXPECT_EQ(dialog->cancels, 1);
}

TEST_F(ViewTest, MinimizingIsReportedAndTheMinimizedWindowPaintsThroughTheModel) {
  const auto dialog = Open();
  QDialog* window = Window(*dialog);
  window->grab();
  EXPECT_EQ(dialog->paints, 0);  // a normal window paints itself

  window->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(IsIconic(dialog->m_hWnd));
  const QImage picture = window->grab().toImage();
  // At least one, not exactly one, because Qt may paint the window more often than grab() asks.
  EXPECT_GE(dialog->paints, 1);
  const std::vector<DrawIconCall> drawn{{3, 4, platform::LoadIcon(IDI_TEST)}};
  EXPECT_EQ(dialog->m_hWnd->LastPaint().icons, drawn);
  // The icon is drawn at (3, 4), so the picture's pixel (3, 4) is the icon's (0, 0), and (3, 5)
  // below it is the icon's (0, 1), the start of its second row.
  EXPECT_EQ(picture.pixel(3, 4), 0xFFFF0000U);  // the icon's red corner
  EXPECT_EQ(picture.pixel(3, 5), 0xFF0000FFU);

  window->setWindowState(Qt::WindowNoState);
  EXPECT_FALSE(IsIconic(dialog->m_hWnd));
  // The model minimizing the window shows too.
  SendMessage(dialog->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(window->isMinimized());
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// Where a dialog whose template gives no place opens: over its owner, or in
// the middle of the work area when the owner is minimized.
TEST_F(ViewTest, ADialogOpensCentredOverItsOwnerOrInTheWorkArea) {
  for (const bool minimized : {false, true}) {
    TestDlg outer;
    QPoint inner_centre;
    QPoint owner_centre;
    QRect area;
    outer.on_go = [&] {
      QDialog* owner = view_.DialogWidget(outer.m_hWnd);
      // Moves the owner off the place where it opened. Had it opened in the middle of the work
      // area, the two expected centres would now lie 60 + 40 = 100 apart, far beyond the tolerance
      // of 6, so one cannot pass for the other.
      owner->move(owner->pos() + QPoint(60, 40));
      // Taken before the owner is minimized, while its frame still has its normal place.
      owner_centre = owner->frameGeometry().center();
      area = owner->screen()->availableGeometry();
      if (minimized) {
        owner->setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(IsIconic(outer.m_hWnd));
      }
      TestDlg inner(IDD_INNER, &outer);
      Soon([&] {
        QDialog* window = view_.DialogWidget(inner.m_hWnd);
        inner_centre = window->frameGeometry().center();
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
      });
      inner.DoModal();
      // The owner is back to normal before the handler returns, and so before the outer step sends
      // it the Escape that ends its run.
      owner->setWindowState(Qt::WindowNoState);
    };
    Soon([&] {
      QTest::mouseClick(Widget<QPushButton>(outer, IDC_GO), Qt::LeftButton);
      QTest::keyClick(view_.DialogWidget(outer.m_hWnd), Qt::Key_Escape);
    });
    outer.DoModal();
    const QPoint expected = minimized ? area.center() : owner_centre;
    // The frame's own size is known only once the window shows: a few pixels.
    EXPECT_LE((inner_centre - expected).manhattanLength(), 6)
        << (minimized ? "minimized: " : "") << inner_centre.x() << "," << inner_centre.y()
        << " expected " << expected.x() << "," << expected.y();
  }
}

}  // namespace
}  // namespace view_test
