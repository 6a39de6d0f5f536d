#include "dialog_mirror.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "accessibility.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "widgets.h"
#include "window_hints.h"
#include "window_place.h"

namespace platform::qt::detail {

namespace {

// Runs `change` on a combo box's widget with the widget's signals blocked;
// false when the combo box has no widget or the view is detached. Qt writes
// the current item's text into the field when the list or its current item
// changes, which the model may not have done (or not yet): the field gets
// back what it showed, unheard, so that the reader hears only the model's
// own change of it, when the mirror puts that in.
template <class Change>
bool ChangeList(const DialogWidgets& widgets, HWND combo, Change change) {
  ComboBox* box = widgets.ComboOf(combo);
  if (widgets.detached || box == nullptr) {
    return false;
  }
  const QSignalBlocker block(box);
  TextField* field = box->Field();
  const QString shown = field->text();
  const QuietText quiet(field);
  change(*box);
  if (field->text() != shown) {
    field->setText(shown);
  }
  return true;
}

// Puts `now` into a field that shows `before` by replacing only the span
// that differs, so that a reader hears the one change (a typed digit as its
// insertion) and not the whole text removed and inserted again.
void ReplaceChangedSpan(TextField& field, const QString& before, const QString& now) {
  qsizetype prefix = 0;
  const qsizetype shorter = std::min(before.size(), now.size());
  while (prefix < shorter && before[prefix] == now[prefix]) {
    ++prefix;
  }
  if (prefix > 0 && before[prefix - 1].isHighSurrogate()) {
    --prefix;  // not inside a character
  }
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  if (suffix > 0 && before[before.size() - suffix].isLowSurrogate()) {
    --suffix;
  }
  const auto removed = static_cast<int>(before.size() - prefix - suffix);
  const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
  {
    const QuietText quiet(&field);  // where the change goes is no change to hear
    field.setSelection(static_cast<int>(prefix), removed);
  }
  if (inserted.isEmpty()) {
    field.del();
  } else {
    field.insert(inserted);  // replaces the selected span
  }
}

}  // namespace

void DialogMirror::Fill(HWND control) {
  SyncText(control);
  SyncCheck(control);
  if (IsCombo(control)) {
    for (int index = 0; index < static_cast<int>(control->Items().size()); ++index) {
      InsertItem(control, index);
    }
    SyncCurSel(control);
  }
}

void DialogMirror::SyncText(HWND window) {
  if (widgets_.detached || widgets_.window == nullptr) {
    return;
  }
  if (window == widgets_.dialog) {
    widgets_.window->setWindowTitle(FromCp932(window->Text()));
    return;
  }
  QWidget* widget = widgets_.WidgetOf(window);
  if (widget == nullptr) {
    return;
  }
  switch (window->Kind()) {
    case WindowKind::kPushButton:
    case WindowKind::kCheckBox: {
      auto* button = static_cast<QAbstractButton*>(widget);
      button->setText(FromCp932(window->Text()));
      button->setShortcut(QKeySequence());  // access keys are the model's business
      break;
    }
    case WindowKind::kEdit:
    case WindowKind::kComboBox:
      SyncField(window);
      break;
    case WindowKind::kStaticText:
      static_cast<StaticText*>(widget)->SetText(FromCp932(window->Text()));
      break;
    default:
      break;
  }
}

void DialogMirror::SyncField(HWND control) {
  TextField* field = widgets_.FieldOf(control);
  if (field == nullptr) {
    return;
  }
  const QSignalBlocker block(field);
  const MappedText text(control->Text());
  const bool changed = field->text() != text.Text();
  if (changed) {
    ReplaceChangedSpan(*field, field->text(), text.Text());
  }
  const TextSelection selection = control->Selection();
  const int start = text.PositionOf(selection.start);
  const int end = text.PositionOf(selection.end);
  if (start == end) {
    field->deselect();
    field->setCursorPosition(end);
  } else {
    field->setSelection(start, end - start);
  }
  // The field being typed into is drawn at once, as the platform's edit
  // control draws itself before it tells its dialog (EN_CHANGE): the key
  // shows before the dialog's answer, the other fields it changes, which
  // are drawn with the next round of the event loop.
  if (changed && field->hasFocus()) {
    field->repaint();
  }
}

void DialogMirror::SyncSelection(HWND window) {
  if (!widgets_.detached) {
    SyncField(window);
  }
}

void DialogMirror::SyncPushed(HWND window) {
  if (widgets_.detached ||
      (window->Kind() != WindowKind::kPushButton && window->Kind() != WindowKind::kCheckBox)) {
    return;
  }
  if (auto* button = static_cast<QAbstractButton*>(widgets_.WidgetOf(window))) {
    button->setDown(window->IsPushed());
  }
}

void DialogMirror::SyncCheck(HWND window) {
  if (widgets_.detached || window->Kind() != WindowKind::kCheckBox) {
    return;
  }
  auto* box = static_cast<QCheckBox*>(widgets_.WidgetOf(window));
  if (box == nullptr) {
    return;
  }
  const QSignalBlocker block(box);
  switch (window->CheckState()) {
    case BST_CHECKED:
      box->setCheckState(Qt::Checked);
      break;
    case BST_INDETERMINATE:
      box->setCheckState(Qt::PartiallyChecked);
      break;
    default:
      box->setCheckState(Qt::Unchecked);
      break;
  }
}

void DialogMirror::SyncEnabled(HWND window) {
  // A disabled dialog looks the same; the model refuses its input, and a
  // modal window above it keeps Qt's input away.
  if (widgets_.detached || window == widgets_.dialog) {
    return;
  }
  if (QWidget* widget = widgets_.WidgetOf(window)) {
    widget->setEnabled(window->IsEnabled());
  }
}

void DialogMirror::SyncVisible(HWND window) {
  if (widgets_.detached || widgets_.window == nullptr) {
    return;
  }
  if (window != widgets_.dialog) {
    if (QWidget* widget = widgets_.WidgetOf(window)) {
      widget->setVisible(window->IsVisible());
    }
    return;
  }
  if (!window->IsVisible()) {
    widgets_.window->hide();
    return;
  }
  if (!widgets_.window->isVisible()) {
    if (!placed_) {
      PlaceBeforeFirstShow();
    }
    placed_ = true;
    if (icon_stale_) {
      ApplyIcon();
    }
    SetWindowManagerHints(*widgets_.window, window->Style());
    widgets_.window->show();
    widgets_.window->activateWindow();
  }
  ApplyFocus();
}

void DialogMirror::PlaceBeforeFirstShow() {
  const HWND owner = widgets_.dialog->Owner();
  QWidget* owner_window = widgets_.window->parentWidget();
  detail::PlaceBeforeFirstShow(*widgets_.window, owner_window,
                               owner != nullptr && owner->IsVisible() && !owner->IsIconic());
}

void DialogMirror::ApplyFocus() {
  if (widgets_.detached || widgets_.window == nullptr || !widgets_.window->isVisible()) {
    return;
  }
  HWND focus = widgets_.dialog->Focus();
  QWidget* target = focus != nullptr ? widgets_.WidgetOf(focus) : nullptr;
  if (target == nullptr) {
    target = widgets_.window;
  }
  // Qt's focus widget and the window's own can differ while the window is
  // not active (Qt keeps a focus that a closing list gave back); both follow
  // the model.
  if (QApplication::focusWidget() != target || widgets_.window->focusWidget() != target) {
    if (QApplication::focusWidget() == target) {
      target->clearFocus();  // setFocus leaves a widget with Qt's focus as it is
    }
    target->setFocus(Qt::OtherFocusReason);
  }
  // A field that loses Qt's focus (or had it while a list or a menu was
  // open) drops its selection; the model's edit keeps it.
  for (HWND control : widgets_.dialog->Children()) {
    if (IsTextWindow(control)) {
      SyncField(control);
    }
  }
}

void DialogMirror::InsertItem(HWND combo, int index) {
  if (index < 0 || index >= static_cast<int>(combo->Items().size())) {
    return;
  }
  const QString item = FromCp932(combo->Items()[static_cast<std::size_t>(index)]);
  if (ChangeList(widgets_, combo, [&](ComboBox& box) { box.insertItem(index, item); })) {
    SyncCurSel(combo);  // Qt picks a current item of its own on the first insert
  }
}

void DialogMirror::RemoveItem(HWND combo, int index) {
  if (ChangeList(widgets_, combo, [index](ComboBox& box) { box.removeItem(index); })) {
    SyncCurSel(combo);
  }
}

void DialogMirror::ClearItems(HWND combo) {
  if (ChangeList(widgets_, combo, [](ComboBox& box) { box.clear(); })) {
    SyncCurSel(combo);
  }
}

void DialogMirror::SyncCurSel(HWND combo) {
  if (ChangeList(widgets_, combo, [combo](ComboBox& box) {
        box.setCurrentIndex(combo->CurSel());
        if (combo->IsDroppedDown()) {
          box.ShowHighlight(combo->CurSel());  // the open list's highlight is the current item
        }
      })) {
    SyncField(combo);  // setting the current item rewrote the field
  }
}

void DialogMirror::SyncDropDown(HWND combo) {
  ComboBox* box = widgets_.ComboOf(combo);
  if (widgets_.detached || box == nullptr) {
    return;
  }
  if (combo->IsDroppedDown()) {
    const QSignalBlocker block(box);
    box->ShowList();
    box->ShowHighlight(combo->CurSel());  // not the item Qt would show
    SyncField(combo);
  } else {
    box->HideList();
  }
  // Qt's list takes the field's selection away as it opens and closes.
  SyncField(combo);
}

void DialogMirror::SyncIcon() {
  if (widgets_.detached || widgets_.window == nullptr) {
    return;
  }
  icon_stale_ = true;
  if (widgets_.window->isVisible()) {
    ApplyIcon();
  }
}

void DialogMirror::ApplyIcon() {
  icon_stale_ = false;
  widgets_.window->setWindowIcon(
      WindowIcon(widgets_.dialog->GetIcon(ICON_BIG), widgets_.dialog->GetIcon(ICON_SMALL)));
}

void DialogMirror::SyncIconic() {
  if (widgets_.detached || widgets_.window == nullptr || !widgets_.window->isVisible()) {
    return;
  }
  if (widgets_.dialog->IsIconic() && !widgets_.window->isMinimized()) {
    widgets_.window->showMinimized();
  } else if (!widgets_.dialog->IsIconic() && widgets_.window->isMinimized()) {
    widgets_.window->showNormal();
  }
}

}  // namespace platform::qt::detail
