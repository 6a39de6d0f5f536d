// The program's changes to the model show on the widgets at once, and the
// view's updating of a widget never comes back to the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "view_fixture.h"

namespace view_test {
namespace {

TEST_F(ViewTest, ProgramWritesShowAtOnceWithOnlyTheModelsOwnNotifications) {
  const auto dialog = Open();
  SetWindowText(dialog->Item(IDC_SIZE), "42");
  EXPECT_EQ(Widget<QLineEdit>(*dialog, IDC_SIZE)->text(), "42");
  // An edit raises EN_CHANGE for every text set; showing it raised no other.
  EXPECT_EQ(dialog->notes, (std::vector<Note>{{IDC_SIZE, EN_CHANGE}}));

  SetWindowText(dialog->Item(IDC_MB), J("４７００"));
  SetWindowText(dialog->Item(IDC_LABEL), J("分台"));
  SetWindowText(dialog->Item(IDC_GO), "&Go");
  dialog->SetWindowText(J("新しい題"));
  EXPECT_EQ(Widget<QComboBox>(*dialog, IDC_MB)->lineEdit()->text(), Q("４７００"));
  EXPECT_EQ(Widget<QLabel>(*dialog, IDC_LABEL)->text(), Q("分台"));
  EXPECT_EQ(Widget<QPushButton>(*dialog, IDC_GO)->text(), "&Go");
  // The '&' marks an access key for the model; Qt gets no shortcut of its own.
  EXPECT_TRUE(Widget<QPushButton>(*dialog, IDC_GO)->shortcut().isEmpty());
  EXPECT_EQ(Window(*dialog)->windowTitle(), Q("新しい題"));

  SendMessage(dialog->Item(IDC_MB), CB_SETCURSEL, 1);
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->lineEdit()->text(), "4700");
  SendMessage(dialog->Item(IDC_FLAG), BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(Widget<QCheckBox>(*dialog, IDC_FLAG)->isChecked());
  // A combo box and a check box raise nothing for the program's writes.
  EXPECT_EQ(dialog->notes.size(), 1U);
}

TEST_F(ViewTest, EnablingVisibilityAndFocusAreMirrored) {
  const auto dialog = Open();
  QWidget* per = view_.ControlWidget(dialog->Item(IDC_PER));
  QWidget* label = view_.ControlWidget(dialog->Item(IDC_LABEL));
  EnableWindow(dialog->Item(IDC_PER), FALSE);
  ShowWindow(dialog->Item(IDC_LABEL), SW_HIDE);
  EXPECT_FALSE(per->isEnabled());
  EXPECT_FALSE(label->isVisible());
  EnableWindow(dialog->Item(IDC_PER), TRUE);
  ShowWindow(dialog->Item(IDC_LABEL), SW_SHOW);
  ShowWindow(dialog->Item(IDOK), SW_SHOW);
  EXPECT_TRUE(per->isEnabled());
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(view_.ControlWidget(dialog->Item(IDOK))->isVisible());

  SetFocus(dialog->Item(IDC_PER));
  EXPECT_EQ(Window(*dialog)->focusWidget(), per);
  SetWindowText(dialog->Item(IDC_PER), J("１２３"));
  SendMessage(dialog->Item(IDC_PER), EM_SETSEL, 2, 6);  // bytes: the last two characters
  EXPECT_EQ(static_cast<QLineEdit*>(per)->selectedText(), Q("２３"));
}

TEST_F(ViewTest, AFieldTheFocusLeavesKeepsTheModelsSelection) {
  const auto dialog = Open();
  QApplication::setActiveWindow(Window(*dialog));
  for (const int id : {IDC_SIZE, IDC_MB}) {
    HWND field = dialog->Item(id);
    SetFocus(field);
    SetWindowText(field, "1234");
    SendMessage(field, id == IDC_MB ? CB_SETEDITSEL : EM_SETSEL, id == IDC_MB ? 0 : 1,
                id == IDC_MB ? static_cast<LPARAM>(1 | (3 << 16)) : 3);
    SetFocus(dialog->Item(IDC_GO));
    // Qt's field drops its selection when it loses the focus; the model's
    // edit keeps it, and so must the widget.
    auto* widget = qobject_cast<QLineEdit*>(view_.ControlWidget(field));
    if (widget == nullptr) {
      widget = Widget<QComboBox>(*dialog, id)->lineEdit();
    }
    EXPECT_EQ(widget->selectedText(), "23") << id;
    EXPECT_EQ(widget->cursorPosition(), 3) << id;
  }
}

TEST_F(ViewTest, ActivatingTheWindowKeepsTheSelectionOfFieldsWithoutTheFocus) {
  const auto dialog = Open();
  HWND size = dialog->Item(IDC_SIZE);
  SetWindowText(size, "1234");
  SendMessage(size, EM_SETSEL, 1, 3);
  SetFocus(dialog->Item(IDC_GO));
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(Window(*dialog));
  QApplication::processEvents();  // Qt's line edit deselects on a zero timer
  EXPECT_EQ(Widget<QLineEdit>(*dialog, IDC_SIZE)->selectedText(), "23");
}

TEST_F(ViewTest, OpeningAndClosingTheListKeepTheFieldsSelection) {
  const auto dialog = Open();
  QApplication::setActiveWindow(Window(*dialog));
  HWND mb = dialog->Item(IDC_MB);
  QLineEdit* field = Widget<QComboBox>(*dialog, IDC_MB)->lineEdit();
  SetFocus(mb);
  SetWindowText(mb, "47001");  // no item's text
  SendMessage(mb, CB_SETEDITSEL, 0, static_cast<LPARAM>(1 | (3 << 16)));
  for (const WPARAM open : {1U, 0U}) {
    SendMessage(mb, CB_SHOWDROPDOWN, open);
    // As the model has it (ASCII: bytes are characters).
    const TextSelection selection = mb->Selection();
    const int low = std::min(selection.start, selection.end);
    EXPECT_EQ(field->selectedText(),
              Q(mb->Text().c_str()).mid(low, std::abs(selection.end - selection.start)))
        << open;
    EXPECT_EQ(field->cursorPosition(), selection.end) << open;
  }
}

TEST_F(ViewTest, AFieldThatNamesAnItemDoesNotChooseItWhenTheFocusLeaves) {
  const auto dialog = Open();
  QApplication::setActiveWindow(Window(*dialog));
  HWND mb = dialog->Item(IDC_MB);
  SetFocus(mb);
  SetWindowText(mb, "650");
  SetFocus(dialog->Item(IDC_GO));
  QApplication::setActiveWindow(nullptr);
  // Qt's editable combo box makes the item its text names current when its
  // editing finishes; the model's current item is none.
  EXPECT_EQ(SendMessage(mb, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Widget<QComboBox>(*dialog, IDC_MB)->currentIndex(), -1);
}

TEST_F(ViewTest, TheFocusMovesInAWindowThatIsNotActive) {
  const auto dialog = Open();
  HWND mb = dialog->Item(IDC_MB);
  QApplication::setActiveWindow(nullptr);
  SetFocus(mb);
  SendMessage(mb, CB_SHOWDROPDOWN, 1);
  // The window activated and deactivated while the list is open: Qt keeps
  // its focus widget, the combo box, once the list has closed.
  QApplication::setActiveWindow(Window(*dialog));
  QApplication::setActiveWindow(nullptr);
  SetFocus(dialog->Item(IDC_GO));
  EXPECT_EQ(Window(*dialog)->focusWidget(), view_.ControlWidget(dialog->Item(IDC_GO)));
  SetFocus(mb);
  EXPECT_EQ(Window(*dialog)->focusWidget(), view_.ControlWidget(mb));
}

TEST_F(ViewTest, ListChangesKeepTheFieldAsTheModelHasIt) {
  const auto dialog = Open();
  HWND mb = dialog->Item(IDC_MB);
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  SetWindowText(mb, "123");
  SendMessage(mb, CB_RESETCONTENT);
  EXPECT_EQ(combo->count(), 0);
  EXPECT_EQ(combo->lineEdit()->text(), "");
  SetWindowText(mb, "9");
  SendMessage(mb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("5"));
  SendMessage(mb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1"));
  // Qt would make the first item current and show it; the model did not.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->lineEdit()->text(), "9");
  EXPECT_EQ(combo->itemText(1), "1");  // not sorted
  SendMessage(mb, CB_DELETESTRING, 0);
  EXPECT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0), "1");
}

}  // namespace
}  // namespace view_test
