/*
 * Holds the checks and steps the user actions have in common: which windows qualify, activating
 * the dialog before focusing its control, and notifying the parent after an edit. The checks on
 * live windows come first in each test, so a stale handle is refused before it is dereferenced.
 */
#include "user_input.h"

#include "activation.h"
#include "edit_control.h"
#include "model.h"
#include "window_classes.h"

namespace platform::detail {

bool IsDialog(HWND window) { return Model::IsLive(window) && window->Parent() == nullptr; }

bool IsControl(HWND window) { return Model::IsLive(window) && window->Parent() != nullptr; }

bool IsTextControl(HWND control) {
  return IsControl(control) && control->AcceptsInput() && Model::IsTextWindow(control);
}

bool IsButton(const Window* window) {
  return window->Kind() == WindowKind::kPushButton || window->Kind() == WindowKind::kCheckBox;
}

bool IsEditableText(const Window* window) {
  if (window->Kind() == WindowKind::kEdit) {
    return (window->Style() & ES_READONLY) == 0;
  }
  return Model::HasField(window);
}

void Notify(HWND control, WORD code) { WindowClasses::NotifyParent(control, code); }

void EnsureActive(HWND dialog) {
  if (dialog->IsInactive()) {
    Activation::Activate(dialog, true);
  }
}

bool Focus(HWND control) {
  EnsureActive(control->Parent());
  // A control that already has the focus does not go through Model::SetFocus again.
  return control->Parent()->Focus() == control || Model::SetFocus(control, false);
}

bool UserEditing(HWND control, bool (*operation)(HWND)) {
  const bool changed = operation(control);
  // An operation that changed nothing sends no notification.
  if (changed) {
    WindowClasses::NotifyParent(control, EditControl::ChangeCode(control));
  }
  return changed;
}

}  // namespace platform::detail
