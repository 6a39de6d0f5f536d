// One focus, the model's: keys go to it whatever widget Qt hands them to,
// activation and minimising keep it, Qt's focus follows it, the focused
// push button and check box show it as the platform draws it, and only the
// focused field paints its caret and its selection.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "platform/view.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class FocusTest : public ViewTest {
 protected:
  // The window shown and active, as the window manager leaves it.
  std::unique_ptr<TestDlg> OpenActive() {
    auto dialog = Open();
    QDialog* window = Window(*dialog);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return dialog;
  }
};

TEST_F(FocusTest, KeysGoToTheModelsFocusWhicheverWidgetQtGivesThemTo) {
  const auto dialog = OpenActive();
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  SetFocus(dialog->Item(IDC_SIZE));
  QTest::keyClicks(combo->lineEdit(), "10");  // Qt thinks the combo box has it
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_SIZE)), "10");
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_MB)), "");
  EXPECT_EQ(dialog->notes, std::vector<Note>(2, Note{IDC_SIZE, EN_CHANGE}));
}

TEST_F(FocusTest, MinimisingAndRestoringKeepTheFocusAndQtFollowsIt) {
  const auto dialog = OpenActive();
  QDialog* window = Window(*dialog);
  auto* size = Widget<QLineEdit>(*dialog, IDC_SIZE);
  SetFocus(dialog->Item(IDC_SIZE));
  QTest::keyClicks(window->focusWidget(), "10");

  window->setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_TRUE(dialog->m_hWnd->IsInactive());
  EXPECT_EQ(dialog->m_hWnd->Focus(), nullptr);
  // Meanwhile Qt's own focus wanders off (a list closed, a widget hidden).
  Widget<QComboBox>(*dialog, IDC_MB)->lineEdit()->setFocus();

  window->setWindowState(Qt::WindowNoState);
  window->activateWindow();
  QApplication::processEvents();
  EXPECT_FALSE(IsIconic(dialog->m_hWnd));
  EXPECT_EQ(dialog->m_hWnd->Focus(), dialog->Item(IDC_SIZE));
  EXPECT_EQ(window->focusWidget(), size);
  QTest::keyClick(window->focusWidget(), '7');
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_SIZE)), "107");
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_MB)), "");
}

TEST_F(FocusTest, DeactivationIsTheModelsAndActivationGivesTheFocusBack) {
  const auto dialog = OpenActive();
  QDialog* window = Window(*dialog);
  SetFocus(dialog->Item(IDC_PER));
  // Another window of the program becomes active: the model hears of it.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_TRUE(dialog->m_hWnd->IsInactive());
  EXPECT_EQ(dialog->m_hWnd->SavedFocus(), dialog->Item(IDC_PER));
  other.hide();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_FALSE(dialog->m_hWnd->IsInactive());
  EXPECT_EQ(dialog->m_hWnd->Focus(), dialog->Item(IDC_PER));
  EXPECT_EQ(QApplication::focusWidget(), Widget<QLineEdit>(*dialog, IDC_PER));
}

TEST_F(FocusTest, AKeyReachingAWindowTheModelHoldsInactiveGoesToTheRememberedFocus) {
  const auto dialog = OpenActive();
  SetFocus(dialog->Item(IDC_PER));
  // The window system's activation was refused while a modal box was open.
  ASSERT_TRUE(UserActivate(dialog->m_hWnd, false));
  QTest::keyClicks(Window(*dialog), "42");
  EXPECT_FALSE(dialog->m_hWnd->IsInactive());
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_PER)), "42");
}

// Whether a row of `image` from x0 to x1 alternates between two colours
// pixel by pixel, as the platform's dotted focus rectangle does.
bool Dotted(const QImage& image, int y, int x0, int x1) {
  for (int x = x0; x + 1 <= x1; ++x) {
    if (image.pixel(x, y) == image.pixel(x + 1, y)) {
      return false;
    }
  }
  return image.pixel(x0, y) == image.pixel(x0 + 2, y);
}

TEST_F(FocusTest, TheFocusedButtonAndCheckBoxShowADottedRectangleFromTheStart) {
  const auto dialog = OpenActive();
  auto* button = Widget<QPushButton>(*dialog, IDC_GO);
  auto* flag = Widget<QCheckBox>(*dialog, IDC_FLAG);
  // No key pressed yet: the focus shows all the same.
  SetFocus(dialog->Item(IDC_GO));
  QImage picture = button->grab().toImage();
  const int inset = 3;  // inside the button's edge
  const int middle = button->width() / 2;
  EXPECT_TRUE(Dotted(picture, inset, middle - 8, middle + 8));
  EXPECT_TRUE(Dotted(picture, button->height() - 1 - inset, middle - 8, middle + 8));
  EXPECT_FALSE(Dotted(flag->grab().toImage(), 0, 20, 36));

  SetFocus(dialog->Item(IDC_FLAG));
  picture = button->grab().toImage();
  EXPECT_FALSE(Dotted(picture, inset, middle - 8, middle + 8));
  // Around the check box's text, which begins right of its box.
  const QImage box = flag->grab().toImage();
  bool found = false;
  for (int y = 0; y < box.height() && !found; ++y) {
    found = Dotted(box, y, box.width() / 2 - 6, box.width() / 2 + 6);
  }
  EXPECT_TRUE(found);
}

// An edit's or a combo box's field, and the model's selection set in it.
QLineEdit* FieldOf(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    return combo->lineEdit();
  }
  return qobject_cast<QLineEdit*>(const_cast<QWidget*>(widget));
}
void Select(HWND control, int start, int end) {
  if (control->Kind() == WindowKind::kComboBox) {
    SendMessage(control, CB_SETEDITSEL, 0, static_cast<LPARAM>(start | (end << 16)));
  } else {
    SendMessage(control, EM_SETSEL, static_cast<WPARAM>(start), end);
  }
}
// What a field paints inside its frame (which Qt draws in another colour
// around the focused field).
QImage Inside(QLineEdit* field) {
  const QImage picture = field->grab().toImage();
  return picture.copy(picture.rect().adjusted(3, 3, -3, -3));
}
// How many pixels differ between two pictures of one field.
int Changed(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) {
    return a.width() * a.height();
  }
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
  }
  return changed;
}

TEST_F(FocusTest, OnlyTheFocusedFieldPaintsItsCaretAndSelection) {
  const auto dialog = OpenActive();
  for (const int id : {IDC_SIZE, IDC_MB, IDC_PER, IDC_LOCKED}) {
    SCOPED_TRACE(id);
    HWND control = dialog->Item(id);
    QLineEdit* field = FieldOf(view_.ControlWidget(control));
    ASSERT_NE(field, nullptr);
    SetWindowText(control, "1234");
    SetFocus(dialog->Item(IDC_GO));
    Select(control, 4, 4);
    const QImage plain = Inside(field);
    // Without the focus the model's selection, with the caret at either
    // end, paints nothing, and the widget keeps it.
    Select(control, 1, 3);
    EXPECT_EQ(Changed(Inside(field), plain), 0);
    EXPECT_EQ(field->selectedText(), "23");
    Select(control, 3, 1);
    EXPECT_EQ(Changed(Inside(field), plain), 0);
    if (!control->IsEnabled()) {
      continue;
    }
    // With it, the selection shows, and so does the caret alone.
    SetFocus(control);
    EXPECT_GT(Changed(Inside(field), plain), 0);
    Select(control, 4, 4);
    EXPECT_GT(Changed(Inside(field), plain), 0);

    // Another window active: nothing shows; active again, the selection the
    // model kept shows again.
    Select(control, 1, 3);
    const QImage selected = Inside(field);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    Select(control, 4, 4);
    const QImage inactive_plain = Inside(field);
    Select(control, 1, 3);
    EXPECT_EQ(Changed(Inside(field), inactive_plain), 0);
    other.hide();
    Window(*dialog)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window(*dialog)));
    ASSERT_EQ(dialog->m_hWnd->Focus(), control);
    EXPECT_EQ(Changed(Inside(field), selected), 0);
  }
}

TEST_F(FocusTest, AFieldWithoutTheFocusHidesItsSelectionInNewDesktopColoursToo) {
  const auto dialog = OpenActive();
  HWND size = dialog->Item(IDC_SIZE);
  QLineEdit* field = FieldOf(view_.ControlWidget(size));
  SetWindowText(size, "1234");
  SetFocus(dialog->Item(IDC_GO));
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Base, Qt::black);
  dark.setColor(QPalette::Text, Qt::white);
  QApplication::setPalette(dark);
  QApplication::processEvents();
  Select(size, 4, 4);
  const QImage plain = Inside(field);
  Select(size, 1, 3);
  EXPECT_EQ(Changed(Inside(field), plain), 0);
  SetFocus(size);
  EXPECT_GT(Changed(Inside(field), plain), 0);
  QApplication::setPalette(before);
  QApplication::processEvents();
}

TEST_F(FocusTest, AnEditWithNoHideSelShowsItsSelectionWithoutTheFocusButNoCaret) {
  auto resources = std::make_shared<ResourceSet>();
  DialogTemplate keeps = TestTemplate();
  for (ControlTemplate& control : keeps.controls) {
    if (control.id == IDC_SIZE) {
      control.style |= ES_NOHIDESEL;
    }
  }
  resources->AddDialog(keeps);
  InstallResources(resources);
  const auto dialog = OpenActive();
  HWND size = dialog->Item(IDC_SIZE);
  QLineEdit* field = FieldOf(view_.ControlWidget(size));
  SetWindowText(size, "1234");
  SetFocus(dialog->Item(IDC_GO));
  Select(size, 4, 4);
  const QImage plain = Inside(field);
  Select(size, 1, 3);
  const QImage selected = Inside(field);
  EXPECT_GT(Changed(selected, plain), 0);
  Select(size, 3, 1);  // the caret at the other end
  EXPECT_EQ(Changed(Inside(field), selected), 0);
}

}  // namespace
}  // namespace view_test
