// The user's input on the widgets reaches the model as its user actions, and
// raises exactly the notifications the real controls raise.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "view_fixture.h"

namespace view_test {
namespace {

using platform::qt::BaseUnits;

// Expected records are compared whole, so a missing, extra or out-of-order notification fails a
// test, not just a wrong total.
std::vector<Note> Times(std::size_t count, Note note) { return std::vector<Note>(count, note); }

// Sends finished text as an input method does, with no key press. sendEvent delivers it before
// returning, so the caller can check the model on the next line, and the event can live on the
// stack.
void Commit(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

// The counterpart of Commit for text still being composed: the event carries a preedit string and
// an empty commit string, so there is nothing yet for the model to take.
void Compose(QWidget* widget, const QString& preedit) {
  QInputMethodEvent event(preedit, {});
  QApplication::sendEvent(widget, &event);
}

TEST_F(ViewTest, TypingIntoAnEditRaisesOneChangePerCharacter) {
  const auto dialog = Open();
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  QTest::keyClicks(edit, "4700");
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_SIZE)), "4700");
  EXPECT_EQ(dialog->notes, Times(4, {IDC_SIZE, EN_CHANGE}));
  EXPECT_EQ(edit->text(), "4700");
  EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(ViewTest, KeysEditTheModelsSelectionAndTheWidgetFollows) {
  const auto dialog = Open();
  HWND size = dialog->Item(IDC_SIZE);
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  SetFocus(size);
  SetWindowText(size, "12345");
  // Positions lie between characters: 1 to 3 covers the second and third, "23" of "12345".
  SendMessage(size, EM_SETSEL, 1, 3);
  EXPECT_EQ(edit->selectedText(), "23");
  // Drops whatever the setup above recorded, so that the count at the end covers the keys alone.
  dialog->notes.clear();

  QTest::keyClick(edit, 'x');  // replaces the selection
  EXPECT_EQ(GetWindowTextString(size), "1x45");
  // Home and Right put the caret at 1, between the "1" and the x, so Delete takes the x and "1x45"
  // becomes "145".
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_Right);
  QTest::keyClick(edit, Qt::Key_Delete);  // the x
  EXPECT_EQ(GetWindowTextString(size), "145");
  QTest::keyClick(edit, Qt::Key_End);
  // Backspace takes the 5 and leaves "14"; Shift+Left then selects the "4", which the 9 replaces,
  // giving "19".
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(edit->selectedText(), "4");
  QTest::keyClick(edit, '9');
  EXPECT_EQ(GetWindowTextString(size), "19");
  EXPECT_EQ(edit->text(), "19");
  EXPECT_EQ(edit->cursorPosition(), 2);
  // The four changes are the x, Delete, Backspace and the 9. Moving the caret and extending the
  // selection raise none.
  EXPECT_EQ(dialog->notes, Times(4, {IDC_SIZE, EN_CHANGE}));
}

TEST_F(ViewTest, JapaneseFromAnInputMethodIsTypedOneCharacterAtATime) {
  const auto dialog = Open();
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  Compose(edit, Q("にほんご"));  // composing changes nothing in the model
  EXPECT_TRUE(dialog->notes.empty());
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_SIZE)), "");
  // One event carries all three characters, yet the model must end up with three separate changes,
  // as if they had been typed.
  Commit(edit, Q("日本語"));
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_SIZE)), J("日本語"));
  EXPECT_EQ(dialog->notes, Times(3, {IDC_SIZE, EN_CHANGE}));
  EXPECT_EQ(edit->text(), Q("日本語"));
  // The caret is where the model put it, after the last character.
  EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(ViewTest, TypingIntoAComboFieldRaisesEditChange) {
  const auto dialog = Open();
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  SetFocus(dialog->Item(IDC_MB));  // keys go to the model's focus
  QTest::keyClicks(combo->lineEdit(), "47");
  QTest::keyClicks(combo, "0");  // the combo box passes its keys to the field
  Commit(combo, Q("０"));
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_MB)), "470" + J("０"));
  // Three keystrokes and one committed character make four. The note is the combo box's own code,
  // not the EN_CHANGE an edit raises.
  EXPECT_EQ(dialog->notes, Times(4, {IDC_MB, CBN_EDITCHANGE}));
  EXPECT_EQ(combo->lineEdit()->text(), Q("470０"));
  // Typed text selects no list item, so the widget must not report one as current.
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(ViewTest, ANumberEditTakesOnlyDigitsFromTheKeyboardButPastesAnything) {
  const auto dialog = Open();
  auto* per = Widget<QLineEdit>(*dialog, IDC_PER);
  SetFocus(dialog->Item(IDC_PER));
  // Of these five characters the 1 and the 2 are taken. The letter, the hyphen and the space are
  // refused without a notification.
  QTest::keyClicks(per, "1a2- ");
  // A full-width digit does not count as a digit here, so the text stays "12", although the plain
  // combo field takes such a character.
  Commit(per, Q("３"));
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_PER)), "12");
  EXPECT_EQ(per->text(), "12");
  EXPECT_EQ(dialog->notes, Times(2, {IDC_PER, EN_CHANGE}));

  // The paste bypasses the digit rule, so the x gets in, but it stops at the line break: "12" and
  // "x9" give "12x9", with the caret after the fourth character.
  QApplication::clipboard()->setText("x9\nsecond line");
  QTest::keyClick(per, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_PER)), "12x9");
  EXPECT_EQ(per->cursorPosition(), 4);
  EXPECT_EQ(dialog->notes, Times(3, {IDC_PER, EN_CHANGE}));  // a paste is one change
}

TEST_F(ViewTest, AComboFieldTakesNoMoreThanFitsItsWidth) {
  const auto dialog = Open();
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);  // as wide, but it scrolls
  // The test relies on twenty digits being wider than the combo box's field; with a shorter string
  // the limit would not be reached.
  const QString long_text(20, QChar('8'));
  SetFocus(dialog->Item(IDC_MB));
  QTest::keyClicks(combo->lineEdit(), long_text);
  // Without this the second run of keys would go to the combo box again, since the model's focus
  // decides where they land.
  SetFocus(dialog->Item(IDC_SIZE));
  QTest::keyClicks(edit, long_text);

  const std::string field = GetWindowTextString(dialog->Item(IDC_MB));
  // How many digits fit depends on the font, so the test bounds the count and then measures the
  // text instead of naming a number.
  EXPECT_GT(field.size(), 0U);
  EXPECT_LT(field.size(), 20U);
  EXPECT_LE(combo->lineEdit()->fontMetrics().horizontalAdvance(QString::fromStdString(field)),
            combo->lineEdit()->width());
  // Only the keystrokes taken raised a notification.
  EXPECT_EQ(static_cast<std::size_t>(std::count(dialog->notes.begin(), dialog->notes.end(),
                                                Note{IDC_MB, CBN_EDITCHANGE})),
            field.size());
  EXPECT_EQ(GetWindowTextString(dialog->Item(IDC_SIZE)).size(), 20U);
}

TEST_F(ViewTest, ClicksReachTheModelWhichTogglesTheCheckBox) {
  const auto dialog = Open();
  auto* flag = Widget<QCheckBox>(*dialog, IDC_FLAG);
  // One click both toggles the box and moves the model's focus to it; Space then toggles it back,
  // which accounts for two BN_CLICKED notes.
  QTest::mouseClick(flag, Qt::LeftButton);
  EXPECT_EQ(SendMessage(dialog->Item(IDC_FLAG), BM_GETCHECK), BST_CHECKED);
  EXPECT_TRUE(flag->isChecked());
  EXPECT_EQ(dialog->m_hWnd->Focus(), dialog->Item(IDC_FLAG));
  QTest::keyClick(flag, Qt::Key_Space);
  EXPECT_EQ(SendMessage(dialog->Item(IDC_FLAG), BM_GETCHECK), BST_UNCHECKED);
  EXPECT_FALSE(flag->isChecked());

  QTest::mouseClick(Widget<QPushButton>(*dialog, IDC_CLEAR), Qt::LeftButton);
  EXPECT_EQ(
      dialog->notes,
      (std::vector<Note>{{IDC_FLAG, BN_CLICKED}, {IDC_FLAG, BN_CLICKED}, {IDC_CLEAR, BN_CLICKED}}));
  // A press released outside the button is no click.
  auto* clear = Widget<QPushButton>(*dialog, IDC_CLEAR);
  // The button shows the model's pushed look while held.
  QTest::mousePress(clear, Qt::LeftButton);
  EXPECT_TRUE(dialog->Item(IDC_CLEAR)->IsPushed());
  EXPECT_TRUE(clear->isDown());
  // The release lands five pixels beyond the right edge. The button comes up in the model and in
  // the widget, and the count stays at the three earlier clicks.
  QTest::mouseRelease(clear, Qt::LeftButton, {}, QPoint(clear->width() + 5, 1));
  EXPECT_FALSE(dialog->Item(IDC_CLEAR)->IsPushed());
  EXPECT_FALSE(clear->isDown());
  EXPECT_EQ(dialog->notes.size(), 3U);
}

TEST_F(ViewTest, AClickIntoAnEditPutsTheModelsCaretWhereItLanded) {
  const auto dialog = Open();
  HWND size = dialog->Item(IDC_SIZE);
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  SetWindowText(size, "1234");
  QApplication::processEvents();  // painted, as a field is before anyone clicks it
  // Right-aligned: the far left of the field is before the text.
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
  EXPECT_EQ(dialog->m_hWnd->Focus(), size);
  EXPECT_EQ(size->Selection(), (TextSelection{0, 0}));
  // Three pixels inside the right edge is past the last digit, so the caret goes to 4, the end of
  // "1234".
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
  EXPECT_EQ(size->Selection(), (TextSelection{4, 4}));
  EXPECT_EQ(edit->cursorPosition(), 4);
  // Dragging selects through the model.
  QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
  // The move is built by hand so that it names the left button as held while no button changes,
  // which is what makes it a drag and not a hover.
  QMouseEvent drag(QEvent::MouseMove, QPointF(3, edit->height() / 2.0),
                   edit->mapToGlobal(QPointF(3, edit->height() / 2.0)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &drag);
  QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
  // The selection keeps its direction: it starts at 4, where the button went down, and ends at 0,
  // where the caret is. The widget's selected text is the same either way.
  EXPECT_EQ(size->Selection(), (TextSelection{4, 0}));
  EXPECT_EQ(edit->selectedText(), "1234");
}

TEST_F(ViewTest, ChoosingFromTheOpenListGoesThroughTheModel) {
  const auto dialog = Open();
  HWND mb = dialog->Item(IDC_MB);
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  ASSERT_EQ(dialog->m_hWnd->Focus(), mb);
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(mb->IsDroppedDown());
  QWidget* popup = combo->view()->parentWidget();
  ASSERT_TRUE(popup->isVisible());
  const BaseUnits base = view_.DialogBaseUnits(dialog->m_hWnd);
  // The popup and the closed combo box together take up 67 vertical dialog units, so the box's own
  // height comes off after the conversion to pixels.
  EXPECT_EQ(popup->height(), platform::qt::ToPixelsY(base, 67) - combo->height());

  QAbstractItemView* list = combo->view();
  // Row 2 is the third item. visualRect answers in the viewport's coordinates, so the click below
  // has to go to the viewport and not to the list itself.
  const QRect third = list->visualRect(list->model()->index(2, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(mb->CurSel(), 2);
  EXPECT_EQ(GetWindowTextString(mb), "2800");
  EXPECT_FALSE(mb->IsDroppedDown());
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->lineEdit()->text(), "2800");
  EXPECT_EQ(combo->lineEdit()->selectedText(), "2800");
  // Choosing an item also rewrites the field's text, but that must not add a CBN_EDITCHANGE: one
  // choice is one note.
  EXPECT_EQ(dialog->notes, (std::vector<Note>{{IDC_MB, CBN_SELCHANGE}}));

  // Down moves from item 2 to item 3 and raises a second CBN_SELCHANGE, though the list never
  // opens.
  QTest::keyClick(combo, Qt::Key_Down);  // the next item, with the list closed
  EXPECT_EQ(combo->currentIndex(), 3);
  EXPECT_EQ(combo->lineEdit()->text(), "700");
  EXPECT_EQ(dialog->notes, Times(2, {IDC_MB, CBN_SELCHANGE}));
}

TEST_F(ViewTest, TheComboButtonOpensTheListAndTheClicksReleaseLeavesItOpen) {
  const auto dialog = Open();
  HWND mb = dialog->Item(IDC_MB);
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  // Four pixels inside the right edge, on the arrow button and not on the text field. The list
  // must open on the press, before any release.
  const QPoint button(combo->width() - 4, combo->height() / 2);
  QTest::mousePress(combo, Qt::LeftButton, {}, button);
  EXPECT_TRUE(mb->IsDroppedDown());
  EXPECT_EQ(dialog->m_hWnd->Focus(), mb);
  // The open list takes the mouse: the release comes to it, outside it.
  QWidget* popup = combo->view()->parentWidget();
  ASSERT_TRUE(popup->isVisible());
  // The same screen point is converted through global coordinates, because the popup receives the
  // release in its own.
  QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->mapFromGlobal(combo->mapToGlobal(button)));
  EXPECT_TRUE(mb->IsDroppedDown());
  EXPECT_TRUE(popup->isVisible());
  // A later click outside the list closes it, and chooses nothing.
  QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
  // The click was 20 pixels above and to the left of the popup's corner, so it hit no item.
  EXPECT_FALSE(mb->IsDroppedDown());
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(ViewTest, EnterGivesTheHiddenDefaultButtonAndEscapeCancels) {
  const auto dialog = Open();
  auto* edit = Widget<QLineEdit>(*dialog, IDC_SIZE);
  // The dialog stays open after Escape and Enter, so one dialog's two counters can be followed
  // through the whole test.
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(dialog->cancels, 1);
  EXPECT_EQ(dialog->oks, 0);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialog->oks, 1);
  EXPECT_EQ(dialog->cancels, 1);
  // Qt has separate codes for the main Return key and the keypad's Enter; both must reach the
  // default button.
  QTest::keyClick(Window(*dialog), Qt::Key_Enter);  // the keypad's Enter, at the window
  EXPECT_EQ(dialog->oks, 2);
  // Enter on a focused push button presses that button instead.
  QTest::mouseClick(Widget<QPushButton>(*dialog, IDC_GO), Qt::LeftButton);
  QTest::keyClick(Widget<QPushButton>(*dialog, IDC_GO), Qt::Key_Return);
  // The count of OKs has not moved: the mouse click and the Return both went to the button, hence
  // its two notes.
  EXPECT_EQ(dialog->oks, 2);
  EXPECT_EQ(dialog->notes, Times(2, {IDC_GO, BN_CLICKED}));
}

TEST_F(ViewTest, TabMovesInTemplateOrderSkippingDisabledAndHiddenControls) {
  const auto dialog = Open();
  QDialog* window = Window(*dialog);
  // Gives the field something to select, for the check at the end.
  SetWindowText(dialog->Item(IDC_PER), "15");
  const auto focus_id = [&] { return GetDlgCtrlID(dialog->m_hWnd->Focus()); };
  ASSERT_EQ(focus_id(), IDC_SIZE);  // the first tab stop has the focus at the start
  std::vector<int> order;
  // Six tabs visit the five other stops and wrap round to the first, so the order ends with
  // IDC_SIZE.
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    order.push_back(focus_id());
    // Qt's focus must follow the model's after each tab, as the next key is sent to whichever
    // widget Qt says has it.
    EXPECT_EQ(window->focusWidget(), view_.ControlWidget(dialog->m_hWnd->Focus()))
        << "after tab " << i;
  }
  EXPECT_EQ(order, (std::vector<int>{IDC_MB, IDC_CLEAR, IDC_FLAG, IDC_PER, IDC_GO, IDC_SIZE}));
  // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held. Both must step back: from
  // IDC_SIZE round to IDC_GO, then to IDC_PER.
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focus_id(), IDC_GO);
  QTest::keyClick(window->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focus_id(), IDC_PER);
  // Tabbing into an edit selects its text, in the widget too.
  EXPECT_EQ(Widget<QLineEdit>(*dialog, IDC_PER)->selectedText(), "15");
}

}  // namespace
}  // namespace view_test
