// What the user actions share: which windows they act on, the activation
// and focus every action on a dialog's controls brings, and the notification
// of an edit the user made.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

namespace platform::detail {

// A live top-level dialog, and a live control of one.
bool IsDialog(HWND window);
bool IsControl(HWND window);
// A live edit or combo field that can take input now.
bool IsTextControl(HWND control);
bool IsButton(const Window* window);
// An edit or a combo box's field the user may change.
bool IsEditableText(const Window* window);
// Sends `code` to the control's parent (WM_COMMAND), as its class does.
void Notify(HWND control, WORD code);
// Input reaching a deactivated dialog means the window system has made it
// active (a click into it, keys sent to it): it is activated first, which
// gives back its remembered focus.
void EnsureActive(HWND dialog);
// The control takes the focus unless it has it; false when it cannot.
bool Focus(HWND control);
// Runs an editing operation of the user's on `control`, with its
// notification when it changed the text.
bool UserEditing(HWND control, bool (*operation)(HWND));

}  // namespace platform::detail
