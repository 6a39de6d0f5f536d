// What a view of the model (the Qt one, or the headless one of the tests)
// uses: the observer and the modal host of observer.h, and here
//
//  (c) The user actions: what the view calls when the user acts. Each one
//      is refused (returns false, changes nothing) when the window it aims at
//      cannot take input: a disabled or hidden control, or a dialog that is
//      disabled (a modal child of it is open) or hidden.
//
// All texts are code page 932 bytes; convert at the view's edge with
// Cp932ToUtf8 / Utf8ToCp932 (codepage.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/observer.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// ---- (c) User actions ------------------------------------------------------
// Each returns true when the model took the action. Notifications to the
// dialog (WM_COMMAND) are sent synchronously, so handlers have run when the
// call returns.

// Types one character (one code page 932 character, 1 or 2 bytes) into an
// edit or a combo box's field, replacing its selection; the control gets the
// focus first if it has not. One change: an edit raises EN_CHANGE, a combo
// box CBN_EDITCHANGE. An ES_NUMBER edit refuses anything but '0'..'9'.
bool UserTypeChar(HWND control, std::string_view character);
// Replaces the whole text of an edit or a combo box's field as the user does
// in one go (select all, paste): one change, one notification, caret at the
// end. ES_NUMBER does not filter it (as pasting is not filtered).
bool UserReplaceText(HWND control, std::string_view text);
// Selects bytes [start, end) of an edit or combo field (end -1: to the end),
// as dragging over the text does. No notification.
bool UserSetSelection(HWND control, int start, int end);
// Chooses list item `index` of a combo box: it becomes the current
// selection, its text goes into the field (wholly selected), the drop-down
// list closes, and CBN_SELCHANGE is raised. The combo box takes the focus.
bool UserChooseItem(HWND combo, int index);
// Opens or closes a combo box's drop-down list (no notification).
bool UserShowDropDown(HWND combo, bool open);
// Clicks a push button (focus, then BN_CLICKED) or a check box (focus, an
// auto check box toggles, then BN_CLICKED). Clicking an edit or combo box is
// UserFocus. Statics take no clicks.
bool UserClick(HWND control);
// Moves the focus by clicking into an edit or combo box: the focus goes
// there with the caret at `caret` (-1: the end) and nothing selected. On a
// push button or check box: the focus only (pressed, released elsewhere).
bool UserFocus(HWND control, int caret = -1);
// A key press (VK_*) with modifiers (kModShift | kModControl | kModAlt) in
// `dialog`, going to its focused control and to the dialog manager:
// - Tab / Shift+Tab: the next / previous enabled, visible WS_TABSTOP control
//   in template order, wrapping; entering an edit or combo selects its text.
// - Enter: with the focus on a push button, that button is pressed; with a
//   combo box's list open, the list closes; otherwise the default push
//   button's command (BS_DEFPUSHBUTTON, hidden ones count; else IDOK).
// - Escape: closes an open drop-down list, otherwise the IDCANCEL command.
// - Space on a push button or check box: a click.
// - F1 without modifiers: the ID_HELP command (to the dialog, then the
//   application). Alt+F4: the system command SC_CLOSE. Alt+Space: the system
//   menu (SC_KEYMENU; OnSystemMenuRequested). Shift+F10 or the Menu key
//   (VK_APPS): WM_CONTEXTMENU from the keyboard to the focused control (an
//   edit's or combo field's own menu) or, for any other control or none, to
//   the dialog, whose default handling asks for the system menu.
// - In an edit or combo field: Backspace, Delete (one change each, when they
//   delete something), Left, Right, Home, End (move the caret). In a combo
//   box: Up / Down choose the previous / next list item as UserChooseItem
//   does; F4 or Alt+Down / Alt+Up open / close the list.
// Typed characters (a space in an edit included) go through UserTypeChar.
// Refused when the dialog cannot take input or the key means nothing there.
// Keys reaching a deactivated dialog activate it first, as every user action
// on its controls does.
bool UserPressKey(HWND dialog, UINT key, unsigned modifiers = 0);
// The right mouse button released over `window` (a control, or a dialog's
// background) at screen pixel (x, y): WM_CONTEXTMENU to it. An edit or combo
// field keeps it for its own menu; other controls and the dialog end in the
// dialog's default handling, which asks for the system menu there.
bool UserRightClick(HWND window, int x, int y);
// The window system activated (`active`) or deactivated the dialog's window:
// WM_ACTIVATE, whose default handling remembers the focused control on
// deactivation (the dialog then holds no focus; an open list closes) and
// gives the focus back to it on activation. Refused for a dialog that is
// not a live dialog, and activating a disabled one.
bool UserActivate(HWND dialog, bool active);
// Picks system command `command` (SC_CLOSE for the close box, SC_MOVE, or an
// entry appended to the system menu): WM_SYSCOMMAND to the dialog. SC_MOVE's
// default handling asks the view to let the user move the window
// (OnMoveRequested). Refused
// when the command is not in its menu (SC_CLOSE always works for a dialog
// with WS_SYSMENU) or the entry is grayed. The menu to show when the user
// asks for it is dialog->SystemMenu() (entries in order; OnSystemMenuChanged
// tells of changes).
bool UserSystemCommand(HWND dialog, UINT command);
// With the system menu open, presses access key `key`: picks the first entry
// whose text has "&key" (letters match without regard to case).
bool UserSystemMenuKey(HWND dialog, char key);

// ---- What the view reports -------------------------------------------------

// The dialog was minimized or restored from outside (the window manager).
// Minimising deactivates it (the focus is remembered), restoring activates
// it (the focus comes back), as UserActivate does.
void ViewSetIconic(HWND dialog, bool iconic);
// The client area's real size in pixels (used by GetClientRect).
void ViewSetClientSize(HWND dialog, int width, int height);
// The window needs painting: WM_PAINT through its message table. Returns
// what the painting drew (the default painting draws nothing the model sees).
PaintRecord ViewPaint(HWND dialog);
// The image to show while the minimized window is dragged (WM_QUERYDRAGICON);
// nullptr for the platform's default.
HICON ViewQueryDragIcon(HWND dialog);

}  // namespace platform
