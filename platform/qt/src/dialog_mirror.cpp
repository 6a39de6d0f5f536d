#include <QApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "dialog_view.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "widgets.h"

namespace platform::qt::detail {

// ---- The model's changes ------------------------------------------------------

void DialogView::SyncText(HWND window) {
  if (detached_ || window_ == nullptr) {
    return;
  }
  if (window == dialog_) {
    window_->setWindowTitle(FromCp932(window->Text()));
    return;
  }
  QWidget* widget = WidgetOf(window);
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
      static_cast<QLabel*>(widget)->setText(FromCp932(window->Text()));
      break;
    default:
      break;
  }
}

void DialogView::SyncField(HWND control) {
  TextField* field = FieldOf(control);
  if (field == nullptr) {
    return;
  }
  const QSignalBlocker block(field);
  const MappedText text(control->Text());
  if (field->text() != text.Text()) {
    field->setText(text.Text());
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
}

void DialogView::SyncSelection(HWND window) {
  if (!detached_) {
    SyncField(window);
  }
}

void DialogView::SyncCheck(HWND window) {
  if (detached_ || window->Kind() != WindowKind::kCheckBox) {
    return;
  }
  auto* box = static_cast<QCheckBox*>(WidgetOf(window));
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

void DialogView::SyncEnabled(HWND window) {
  // A disabled dialog looks the same; the model refuses its input, and a
  // modal window above it keeps Qt's input away.
  if (detached_ || window == dialog_) {
    return;
  }
  if (QWidget* widget = WidgetOf(window)) {
    widget->setEnabled(window->IsEnabled());
  }
}

void DialogView::SyncVisible(HWND window) {
  if (detached_ || window_ == nullptr) {
    return;
  }
  if (window != dialog_) {
    if (QWidget* widget = WidgetOf(window)) {
      widget->setVisible(window->IsVisible());
    }
    return;
  }
  if (!window->IsVisible()) {
    window_->hide();
    return;
  }
  if (!window_->isVisible()) {
    if (!placed_) {
      PlaceBeforeFirstShow();
      placed_ = true;
    }
    window_->show();
    window_->activateWindow();
  }
  ApplyFocus();
}

void DialogView::PlaceBeforeFirstShow() {
  const HWND owner = dialog_->Owner();
  QWidget* owner_window = window_->parentWidget();
  QScreen* screen = owner_window != nullptr ? owner_window->screen() : window_->screen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  const bool over_owner = owner_window != nullptr && owner != nullptr && owner->IsVisible() &&
                          !owner->IsIconic() && owner_window->isVisible();
  const QPoint centre = over_owner ? owner_window->frameGeometry().center() : area.center();
  QRect frame(QPoint(0, 0), window_->frameGeometry().size());
  frame.moveCenter(centre);
  frame.moveRight(std::min(frame.right(), area.right()));
  frame.moveBottom(std::min(frame.bottom(), area.bottom()));
  frame.moveLeft(std::max(frame.left(), area.left()));
  frame.moveTop(std::max(frame.top(), area.top()));
  window_->move(frame.topLeft());
}

void DialogView::ApplyFocus() {
  if (detached_ || window_ == nullptr || !window_->isVisible()) {
    return;
  }
  HWND focus = dialog_->Focus();
  QWidget* target = focus != nullptr ? WidgetOf(focus) : nullptr;
  if (target == nullptr) {
    target = window_;
  }
  if (QApplication::focusWidget() != target) {
    target->setFocus(Qt::OtherFocusReason);
  }
  if (IsTextWindow(focus)) {
    SyncField(focus);
  }
}

void DialogView::InsertItem(HWND combo, int index) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr || index < 0 ||
      index >= static_cast<int>(combo->Items().size())) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->insertItem(index, FromCp932(combo->Items()[static_cast<std::size_t>(index)]));
  }
  SyncCurSel(combo);  // Qt picks a current item of its own on the first insert
}

void DialogView::RemoveItem(HWND combo, int index) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->removeItem(index);
  }
  SyncCurSel(combo);
}

void DialogView::ClearItems(HWND combo) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->clear();
  }
  SyncCurSel(combo);
}

void DialogView::SyncCurSel(HWND combo) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->setCurrentIndex(combo->CurSel());
  }
  SyncField(combo);  // setting the current item rewrote the field
}

void DialogView::SyncDropDown(HWND combo) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  if (combo->IsDroppedDown()) {
    box->ShowList();
  } else {
    box->HideList();
  }
}

void DialogView::SyncIcon() {
  if (detached_ || window_ == nullptr) {
    return;
  }
  window_->setWindowIcon(WindowIcon(dialog_->GetIcon(ICON_BIG), dialog_->GetIcon(ICON_SMALL)));
}

void DialogView::SyncIconic() {
  if (detached_ || window_ == nullptr || !window_->isVisible()) {
    return;
  }
  if (dialog_->IsIconic() && !window_->isMinimized()) {
    window_->showMinimized();
  } else if (!dialog_->IsIconic() && window_->isMinimized()) {
    window_->showNormal();
  }
}

}  // namespace platform::qt::detail
