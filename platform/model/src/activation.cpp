// Activation, deactivation, minimising and restoring of dialogs, with the
// dialog manager's rule for the focus.
#include "activation.h"

#include "model.h"
#include "platform/window.h"
#include "window_classes.h"

namespace platform::detail {

namespace {

void SendActivate(HWND dialog, WORD state) {
  WindowClasses::Send(dialog, WM_ACTIVATE,
                      MAKEWPARAM(state, static_cast<WORD>(dialog->IsIconic() ? 1 : 0)), 0);
}

}  // namespace

bool Activation::Activate(HWND dialog, bool active) {
  if (!Model::IsLive(dialog) || dialog->Parent() != nullptr) {
    return false;
  }
  if (active && !dialog->IsEnabled()) {
    return false;
  }
  if (dialog->IsInactive() == !active) {
    return true;
  }
  Model::SetInactive(dialog, !active);
  SendActivate(dialog, active ? WA_ACTIVE : WA_INACTIVE);
  return true;
}

void Activation::SetIconic(HWND dialog, bool iconic) {
  if (!Model::IsLive(dialog) || dialog->IsIconic() == iconic) {
    return;
  }
  if (iconic) {
    Activate(dialog, false);
    Model::SetIconic(dialog, true);
    return;
  }
  Model::SetIconic(dialog, false);
  // Restored, the window is active again, and the focus it remembered
  // comes back even when it was never deactivated meanwhile.
  if (dialog->IsEnabled()) {
    Model::SetInactive(dialog, false);
    SendActivate(dialog, WA_ACTIVE);
  }
}

void Activation::DefaultActivate(HWND dialog, WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    Model::SaveFocus(dialog);
  } else if (!dialog->IsIconic()) {
    Model::RestoreFocus(dialog);
  }
}

}  // namespace platform::detail
