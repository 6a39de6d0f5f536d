/*
 * Looks up widgets by model window and back, giving nullptr for anything not registered. The casts
 * to concrete widget types rely on the control's kind matching the widget stored for it.
 */
#include "dialog_widgets.h"

#include "widgets.h"

namespace platform::qt::detail {

bool IsCombo(HWND window) { return window != nullptr && window->Kind() == WindowKind::kComboBox; }

bool IsTextWindow(HWND window) {
  // The low two style bits hold the combo type as a number, not as flags, hence the mask before
  // comparing.
  return window != nullptr && (window->Kind() == WindowKind::kEdit ||
                               (IsCombo(window) && (window->Style() & 0x3U) != CBS_DROPDOWNLIST));
}

QWidget* DialogWidgets::WidgetOf(HWND control) const {
  const auto found = widgets.find(control);
  return found != widgets.end() ? found->second : nullptr;
}

HWND DialogWidgets::ControlOf(const QObject* object) const {
  const auto found = controls.find(object);
  return found != controls.end() ? found->second : nullptr;
}

TextField* DialogWidgets::FieldOf(HWND control) const {
  QWidget* widget = WidgetOf(control);
  // Also keeps an unregistered control from being asked for its kind below.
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

ComboBox* DialogWidgets::ComboOf(HWND control) const {
  return IsCombo(control) ? static_cast<ComboBox*>(WidgetOf(control)) : nullptr;
}

}  // namespace platform::qt::detail
