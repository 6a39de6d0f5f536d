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
#include <vector>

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
// box CBN_EDITCHANGE. Refused with a beep (MessageBeep): anything but
// '0'..'9' in an ES_NUMBER edit, and what would make the text of a field
// that does not scroll (no ES_AUTOHSCROLL / CBS_AUTOHSCROLL) wider than the
// field (Desktop::TextFits).
bool UserTypeChar(HWND control, std::string_view character);
// Replaces the whole text of an edit or a combo box's field as the user does
// in one go (select all, paste): one change, one notification, caret at the
// end; undoing it puts the old text back. ES_NUMBER does not filter it (as
// pasting is not filtered).
bool UserReplaceText(HWND control, std::string_view text);
// Selects bytes [start, end) of an edit or combo field (end -1: to the end),
// as dragging over the text does. No notification.
bool UserSetSelection(HWND control, int start, int end);
// Chooses list item `index` of a combo box (a click on it in the open list):
// an open list closes (CBN_SELENDOK, CBN_CLOSEUP), the item becomes the
// current selection, its text goes into the field (wholly selected), and
// CBN_SELCHANGE is raised. The combo box takes the focus.
bool UserChooseItem(HWND combo, int index);
// The mouse moves over item `index` of a combo box's open list: the item is
// highlighted (CurSel()), the field keeps its text, no notification.
// Refused while the list is closed.
bool UserHighlightItem(HWND combo, int index);
// Opens a combo box's drop-down list (a press on its button): CBN_DROPDOWN,
// then the first item the field's text begins with is highlighted and put
// into the field. Closing it is a click outside the list or on its button:
// CBN_SELENDCANCEL, the highlight goes back to the item the list opened
// with, the field keeps its text, CBN_CLOSEUP. The combo box takes the focus.
bool UserShowDropDown(HWND combo, bool open);
// Clicks a push button (focus, then BN_CLICKED) or a check box (focus, an
// auto check box toggles, then BN_CLICKED). Clicking an edit or combo box is
// UserFocus. Statics take no clicks.
bool UserClick(HWND control);
// The left mouse button goes down on a push button or check box: it shows
// pushed (IsPushed) and holds the mouse until the release; no focus and no
// notification yet. Refused for other windows and for a button that cannot
// take input.
bool UserButtonDown(HWND button);
// The mouse moves while the left button is held for `button`: it shows
// pushed exactly while the mouse is `inside` it. Refused for a button that
// does not hold the mouse.
bool UserButtonMove(HWND button, bool inside);
// The left button is released for `button`: it no longer shows pushed nor
// holds the mouse; released `inside` it, it is clicked (UserClick), and
// released elsewhere, nothing happens. Returns whether it was clicked.
bool UserButtonUp(HWND button, bool inside);
// A double click on the character at byte `byte` of an edit or combo field:
// the focus, and the word there is selected with the blanks after it (words
// start after blanks and after a hyphen). No notification.
bool UserDoubleClick(HWND control, int byte);
// Moves the focus by clicking into an edit or combo box: the focus goes
// there with the caret at `caret` (-1: the end) and nothing selected. On a
// push button or check box: the focus only (pressed, released elsewhere).
bool UserFocus(HWND control, int caret = -1);
// A key press (VK_*) with modifiers (kModShift | kModControl | kModAlt) in
// `dialog`, going to its focused control and to the dialog manager:
// - Tab / Shift+Tab: the next / previous enabled, visible WS_TABSTOP control
//   in template order, wrapping; entering an edit or combo selects its text.
//   An open list closes first, keeping the field (CBN_SELENDCANCEL,
//   CBN_CLOSEUP).
// - Enter: with a combo box's list open, the list closes with its
//   highlighted item (the dialog gets no command); with the focus on a push
//   button, that button is pressed; otherwise the default push button's
//   command (BS_DEFPUSHBUTTON, hidden ones count; else IDOK).
// - Escape: with a combo box's list open, the list closes and the field and
//   the list's selection are as they were before it opened (the dialog gets
//   no command); otherwise the IDCANCEL command.
// - Space on a push button or check box: a click.
// - F1 without modifiers: the ID_HELP command (to the dialog, then the
//   application). Alt+F4: the system command SC_CLOSE. Alt+Space: the system
//   menu (SC_KEYMENU; OnSystemMenuRequested). Shift+F10 or the Menu key
//   (VK_APPS): WM_CONTEXTMENU from the keyboard to the focused control (an
//   edit's or combo field's own menu) or, for any other control or none, to
//   the dialog, whose default handling asks for the system menu.
// - In an edit or combo field: Backspace, Delete (one change each, when they
//   delete something), Left, Right, Home, End (move the caret; with Shift
//   they extend the selection), Ctrl+Left / Ctrl+Right (to the start of the
//   word before / after), Ctrl+A (select all), Ctrl+C and Ctrl+Insert (copy),
//   Ctrl+X and Shift+Delete (cut), Ctrl+V and Shift+Insert (paste), Ctrl+Z
//   (undo), each as the edit's WM_COPY, WM_CUT, WM_PASTE and WM_UNDO do it,
//   with one notification when the text changed; Shift+F10 and the Menu
//   key (VK_APPS) ask for the context menu (ViewObserver::OnContextMenu).
//   In a combo box, open or not: Up / Down / Page Up / Page Down move to the
//   previous / next / first / last list item and put it into the field, with
//   CBN_SELCHANGE (closed: CBN_SELENDOK first); F4, Alt+Down and Alt+Up open
//   a closed list and close an open one keeping the field (CBN_SELENDCANCEL,
//   CBN_CLOSEUP), as the platform's drop-down combo box does.
// Typed characters (a space in an edit included) go through UserTypeChar.
// Refused when the dialog cannot take input or the key means nothing there.
// Keys reaching a deactivated dialog activate it first, as every user action
// on its controls does.
bool UserPressKey(HWND dialog, UINT key, unsigned modifiers = 0);
// A key press reaches the window of `dialog`, before it is delivered as a
// typed character to the focus (UserTypeChar) or as a key (UserPressKey):
// the window system has made the window active, so a dialog the model still
// holds inactive (its activation came while it was disabled) is activated
// first and its remembered focus comes back. Returns the control the key goes to, the dialog's
// focus; nullptr when there is none or `dialog` is not a live dialog.
HWND UserKeyArrives(HWND dialog);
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

// The context menu of an edit or a combo box's field as the platform's edit
// control shows it now: 元に戻す(&U) (EM_UNDO), a separator, 切り取り(&T)
// (WM_CUT), コピー(&C) (WM_COPY), 貼り付け(&P) (WM_PASTE), 削除(&D)
// (WM_CLEAR), a separator, すべて選択(&A) (EM_SETSEL), texts in code page
// 932. Undo is enabled when there is a change to undo, cut and delete when
// text is selected, copy when text is selected, paste when the clipboard
// holds text, select all unless the whole text (or nothing, in an empty
// field) is selected; a read-only edit grays undo, cut, paste and delete.
std::vector<MenuItem> EditMenu(HWND control);
// A right-click on an edit or combo field: it takes the focus (the
// selection stays) and the observers are asked to show its context menu.
bool UserContextMenu(HWND control);
// Picks entry `command` of the context menu of `control` (EditMenu): the
// same change as the keys make, with its notification. Refused when the
// entry is grayed.
bool UserEditMenuCommand(HWND control, UINT command);
// With the context menu open, presses access key `key`: picks the entry
// whose text has "&key" (letters match without regard to case).
bool UserEditMenuKey(HWND control, char key);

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
