// A combo box's drop-down list on the screen is the model's: it is open
// exactly while the model's list is, shows the model's highlighted item, and
// the keys and the mouse in the open list go to the model, which decides.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "view_fixture.h"

namespace view_test {
namespace {

// The row the open list shows highlighted: its current item, selected; -1
// when it shows none.
int ShownHighlight(QComboBox* combo) {
  QItemSelectionModel* selection = combo->view()->selectionModel();
  const QModelIndex current = selection->currentIndex();
  if (!current.isValid() || !selection->isSelected(current)) {
    return selection->hasSelection() ? -2 : -1;  // -2: a selection that is not current
  }
  return current.row();
}

class ListView : public ViewTest {
 protected:
  void OpenWith(const char* field) {
    dialog = Open();
    mb = dialog->Item(IDC_MB);
    combo = Widget<QComboBox>(*dialog, IDC_MB);
    SetWindowText(mb, field);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(dialog->m_hWnd->Focus(), mb);
    dialog->notes.clear();
  }
  [[nodiscard]] QWidget* Popup() const { return combo->view()->parentWidget(); }
  // The model's open state and highlight, and the widget's, agree.
  void ExpectMirrored() const {
    EXPECT_EQ(Popup()->isVisible(), mb->IsDroppedDown());
    if (mb->IsDroppedDown()) {
      EXPECT_EQ(ShownHighlight(combo), mb->CurSel());
    }
    EXPECT_EQ(combo->lineEdit()->text(), QString::fromStdString(mb->Text()));
  }

  std::unique_ptr<TestDlg> dialog;
  HWND mb = nullptr;
  QComboBox* combo = nullptr;
};

TEST_F(ListView, KeysInTheOpenListMoveTheModelsHighlightAndTheListStaysOpen) {
  OpenWith("4700");
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(mb->IsDroppedDown());
  EXPECT_EQ(mb->CurSel(), 1);  // the item the field shows, not the first
  ExpectMirrored();

  // With the list open, Qt gives the keys to the list itself.
  QAbstractItemView* list = combo->view();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(mb->IsDroppedDown());
  EXPECT_EQ(mb->CurSel(), 2);
  EXPECT_EQ(combo->lineEdit()->text(), "2800");
  ExpectMirrored();
  QTest::keyClick(list, Qt::Key_PageDown);
  EXPECT_EQ(mb->CurSel(), 4);
  ExpectMirrored();
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(mb->CurSel(), 3);
  ExpectMirrored();
  EXPECT_EQ(dialog->notes, std::vector<Note>(3, {IDC_MB, CBN_SELCHANGE}));

  QTest::keyClick(list, Qt::Key_Return);  // the list's, not the dialog's
  EXPECT_FALSE(mb->IsDroppedDown());
  EXPECT_EQ(GetWindowTextString(mb), "700");
  EXPECT_EQ(dialog->oks, 0);
  ExpectMirrored();
}

TEST_F(ListView, EscapeInTheOpenListRestoresTheFieldAndCancelsNothing) {
  OpenWith("448");
  QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(mb->IsDroppedDown());
  EXPECT_EQ(ShownHighlight(combo), -1);  // nothing matches 448
  QTest::keyClick(combo->view(), Qt::Key_Down);
  EXPECT_EQ(combo->lineEdit()->text(), "8400");
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  EXPECT_FALSE(mb->IsDroppedDown());
  EXPECT_EQ(dialog->cancels, 0);
  EXPECT_EQ(GetWindowTextString(mb), "448");
  ExpectMirrored();
}

TEST_F(ListView, TheMouseOverAnItemHighlightsItInTheModel) {
  OpenWith("4700");
  QTest::keyClick(combo, Qt::Key_F4);
  QAbstractItemView* list = combo->view();
  const QPoint fourth = list->visualRect(list->model()->index(3, 0)).center();
  QMouseEvent move(QEvent::MouseMove, QPointF(fourth),
                   list->viewport()->mapToGlobal(QPointF(fourth)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &move);
  EXPECT_EQ(mb->CurSel(), 3);
  EXPECT_EQ(GetWindowTextString(mb), "4700");  // the field waits for a choice
  EXPECT_TRUE(dialog->notes.empty());
  ExpectMirrored();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(GetWindowTextString(mb), "700");
  EXPECT_EQ(dialog->notes, (std::vector<Note>{{IDC_MB, CBN_SELCHANGE}}));
  ExpectMirrored();
}

TEST_F(ListView, TheProgramOpensAndClosesTheListAndQtsOwnRequestsAskTheModel) {
  OpenWith("2800");
  SendMessage(mb, CB_SHOWDROPDOWN, TRUE);
  EXPECT_TRUE(Popup()->isVisible());
  EXPECT_EQ(ShownHighlight(combo), 2);
  SendMessage(mb, CB_SETCURSEL, 0);  // the program moves the highlight
  EXPECT_EQ(ShownHighlight(combo), 0);
  ExpectMirrored();
  SendMessage(mb, CB_SHOWDROPDOWN, FALSE);
  EXPECT_FALSE(Popup()->isVisible());
  // Qt's own opening and closing go to the model, as the user's.
  combo->showPopup();
  EXPECT_TRUE(mb->IsDroppedDown());
  ExpectMirrored();
  combo->hidePopup();
  EXPECT_FALSE(mb->IsDroppedDown());
  ExpectMirrored();
}

}  // namespace
}  // namespace view_test
