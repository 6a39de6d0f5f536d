// The end of the session as the user's actions, over the user actions of
// view.h.
#include "platform/end_session.h"

#include <cstddef>

#include "model.h"
#include "model_data.h"
#include "platform/model_state.h"
#include "platform/view.h"
#include "platform/win32.h"

namespace platform {

namespace {

bool IsRunning(HWND dialog) {
  return detail::Model::IsLive(dialog) && dialog->Parent() == nullptr && dialog->InModalRun();
}

// Closes one open drop-down list; false when none is open.
bool CloseOpenList() {
  const auto& dialogs = ModelState::Require().dialogs;
  for (auto window = dialogs.rbegin(); window != dialogs.rend(); ++window) {
    const HWND dialog = window->get();
    for (const HWND control : dialog->Children()) {
      if (!control->IsDroppedDown()) {
        continue;
      }
      if (dialog->Focus() == control) {
        UserPressKey(dialog, VK_ESCAPE);
      } else {
        UserShowDropDown(control, false);
      }
      return true;
    }
  }
  return false;
}

}  // namespace

SessionEndStep UserEndSessionStep(SessionEndView& view, HWND innermost) {
  if (view.CloseMenu()) {
    return SessionEndStep::kMenuClosed;
  }
  if (CloseOpenList()) {
    return SessionEndStep::kListClosed;
  }
  if (view.AnswerMessageBoxes()) {
    return SessionEndStep::kBoxesAnswered;
  }
  if (innermost == nullptr) {
    return SessionEndStep::kNothingOpen;
  }
  return UserSystemCommand(innermost, SC_CLOSE) ? SessionEndStep::kDialogClosed
                                                : SessionEndStep::kNoCloseBox;
}

bool UserEndSessionAtExit(const std::vector<HWND>& runs) {
  bool all = true;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const HWND dialog = runs[i];
    if (!IsRunning(dialog)) {
      continue;
    }
    UserSystemCommand(dialog, SC_CLOSE);
    const bool ended = !detail::Model::IsLive(dialog) || !dialog->InModalRun();
    all = all && ended;
    if (ended && i + 1 < runs.size() && detail::Model::IsLive(dialog) &&
        dialog->Owner() != nullptr) {
      // Its DoModal will not go on to give the owner its input back.
      EnableWindow(dialog->Owner(), TRUE);
    }
  }
  return all;
}

}  // namespace platform
