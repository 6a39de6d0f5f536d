// The editing keys, the double click, the desktop's clipboard and the edit's
// context menu on the widgets reach the model's editing rules, and the
// widgets show what the model made of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "view_fixture.h"

namespace view_test {
namespace {

// Runs `step` once the event loop runs again (inside a menu's own loop).
void Soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// The open menu's entries, "-" for a separator, each enabled one with "+".
QStringList Entries(const QMenu& menu) {
  QStringList entries;
  for (const QAction* action : menu.actions()) {
    entries << (action->isSeparator() ? QStringLiteral("-")
                                      : (action->isEnabled() ? "+" : "") + action->text());
  }
  return entries;
}

// The character `position` of a field is under this point.
QPoint PointAt(QLineEdit* field, const QString& text, int position) {
  const QFontMetrics metrics = field->fontMetrics();
  const int caret = field->cursorPosition();
  field->setCursorPosition(0);
  const QRect start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  field->setCursorPosition(caret);
  return {start.center().x() + metrics.horizontalAdvance(text.left(position)) +
              metrics.horizontalAdvance(text.mid(position, 1)) / 2,
          field->height() / 2};
}

TEST_F(ViewTest, TheEditingKeysGoThroughTheModelWithTheDesktopsClipboard) {
  const auto dialog = Open();
  HWND size = dialog->Item(IDC_SIZE);
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  QTest::keyClicks(edit, "1234");
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(size->Selection(), (TextSelection{0, 4}));
  EXPECT_EQ(edit->selectedText(), "1234");
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "1234");
  EXPECT_EQ(GetWindowTextString(size), "");
  EXPECT_EQ(edit->text(), "");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);  // the cut undone, its text selected
  EXPECT_EQ(GetWindowTextString(size), "1234");
  EXPECT_EQ(edit->selectedText(), "1234");
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(edit->cursorPosition(), 0);
  QApplication::clipboard()->setText(Q("５６\nsecond line"));
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(GetWindowTextString(size), J("５６") + "1234");
  EXPECT_EQ(edit->text(), Q("５６1234"));
  EXPECT_EQ(edit->cursorPosition(), 2);
  // Seven changes: four digits, the cut, the undo and the paste; Ctrl+A,
  // Ctrl+Left and the copy inside the cut raise none.
  EXPECT_EQ(dialog->notes, std::vector<Note>(7, {IDC_SIZE, EN_CHANGE}));
}

// Records, at each paint of a widget, its text and how many notifications
// the dialog had handled by then.
class PaintWatch : public QObject {
 public:
  PaintWatch(QLineEdit* field, const std::vector<Note>& notes) : field_(field), notes_(notes) {
    field_->installEventFilter(this);
  }
  struct Paint {
    QString text;
    std::size_t notes;
  };
  std::vector<Paint> paints;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == field_ && event->type() == QEvent::Paint) {
      paints.push_back({field_->text(), notes_.size()});
    }
    return false;
  }

 private:
  QLineEdit* field_;
  const std::vector<Note>& notes_;
};

// The field being typed into shows the key at once, before the dialog is
// told of the change (as the platform's edit control draws itself before
// EN_CHANGE): the dialog's answer, the other fields it changes, follows. A
// field the dialog code changes waits for the event loop, as any widget.
TEST_F(ViewTest, ATypedKeyIsDrawnBeforeTheDialogHearsOfTheChange) {
  const auto dialog = Open();
  auto* typed = Widget<QLineEdit>(*dialog, IDC_SIZE);
  auto* other = Widget<QLineEdit>(*dialog, IDC_PER);
  typed->setFocus();
  QApplication::processEvents();
  PaintWatch typed_paints(typed, dialog->notes);
  PaintWatch other_paints(other, dialog->notes);
  QTest::keyClick(typed, Qt::Key_7);
  ASSERT_FALSE(typed_paints.paints.empty());
  EXPECT_EQ(typed_paints.paints.front().text, "7");
  EXPECT_EQ(typed_paints.paints.front().notes, 0U);
  EXPECT_EQ(dialog->notes, std::vector<Note>(1, {IDC_SIZE, EN_CHANGE}));

  SetWindowText(dialog->Item(IDC_PER), "12");
  EXPECT_TRUE(other_paints.paints.empty());
  QApplication::processEvents();
  ASSERT_FALSE(other_paints.paints.empty());
  EXPECT_EQ(other_paints.paints.back().text, "12");
}

TEST_F(ViewTest, ADoubleClickSelectsTheWordUnderThePointer) {
  const auto dialog = Open();
  HWND size = dialog->Item(IDC_SIZE);
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  SetWindowText(size, "ab cd");
  // The first character of the second word, and the last of the first.
  QTest::mouseDClick(edit, Qt::LeftButton, {}, PointAt(edit, "ab cd", 3));
  EXPECT_EQ(size->Selection(), (TextSelection{3, 5}));
  EXPECT_EQ(edit->selectedText(), "cd");
  QTest::mouseDClick(edit, Qt::LeftButton, {}, PointAt(edit, "ab cd", 1));
  EXPECT_EQ(size->Selection(), (TextSelection{0, 3}));
  EXPECT_EQ(edit->selectedText(), "ab ");
  EXPECT_EQ(dialog->m_hWnd->Focus(), size);
}

TEST_F(ViewTest, TheContextMenuOpensOnARightClickAndShiftF10AndItsChoicesEdit) {
  const auto dialog = Open();
  HWND mb = dialog->Item(IDC_MB);
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  QApplication::clipboard()->setText("7");
  SetWindowText(mb, "47");
  QStringList entries;
  // A right-click on the combo box's field: the entries as the model
  // enables them; the access key of paste pastes.
  QTest::mouseClick(combo->lineEdit(), Qt::RightButton);
  Soon([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    entries = Entries(*menu);
    QTest::keyClick(menu, Qt::Key_P);
  });
  QApplication::processEvents();
  EXPECT_EQ(entries, QStringList({Q("元に戻す(&U)"), "-", Q("切り取り(&T)"), Q("コピー(&C)"),
                                  Q("+貼り付け(&P)"), Q("削除(&D)"), "-", Q("+すべて選択(&A)")}));
  EXPECT_EQ(dialog->m_hWnd->Focus(), mb);
  EXPECT_EQ(GetWindowTextString(mb), "747");  // the caret was at the start
  EXPECT_EQ(dialog->notes, (std::vector<Note>{{IDC_MB, CBN_EDITCHANGE}}));

  // Shift+F10: undo is there now; choosing it undoes the paste.
  QTest::keyClick(combo->lineEdit(), Qt::Key_F10, Qt::ShiftModifier);
  Soon([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    entries = Entries(*menu);
    menu->setActiveAction(menu->actions().at(0));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QApplication::processEvents();
  EXPECT_TRUE(entries.at(0).startsWith('+'));
  EXPECT_EQ(GetWindowTextString(mb), "47");
  EXPECT_EQ(combo->lineEdit()->text(), "47");
}

}  // namespace
}  // namespace view_test
