#include "dialog_view.h"

#include "widgets.h"

namespace platform::qt::detail {

DialogView::~DialogView() {
  if (window_ != nullptr) {
    delete window_.data();
  }
}

void DialogView::Detach(bool now) {
  detached_ = true;
  if (window_ == nullptr) {
    return;
  }
  window_->hide();
  if (!now) {
    window_->deleteLater();
    window_ = nullptr;
  }
}

QWidget* DialogView::WidgetOf(HWND control) const {
  const auto found = widgets_.find(control);
  return found != widgets_.end() ? found->second : nullptr;
}

HWND DialogView::ControlOf(const QObject* object) const {
  const auto found = controls_.find(object);
  return found != controls_.end() ? found->second : nullptr;
}

TextField* DialogView::FieldOf(HWND control) const {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) {
    return nullptr;
  }
  if (control->Kind() == WindowKind::kEdit) {
    return static_cast<TextField*>(widget);
  }
  if (IsCombo(control)) {
    return static_cast<ComboBox*>(widget)->Field();
  }
  return nullptr;
}

ComboBox* DialogView::ComboOf(HWND control) const {
  return IsCombo(control) ? static_cast<ComboBox*>(WidgetOf(control)) : nullptr;
}

void DialogView::Register(QObject* object, HWND control) {
  controls_[object] = control;
  object->installEventFilter(this);
}

}  // namespace platform::qt::detail
