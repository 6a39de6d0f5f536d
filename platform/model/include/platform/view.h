// What a view of the model (the Qt one, or the headless one of the tests)
// uses:
//
//  (a) ViewObserver: the model calls it on every change a user could see.
//      Observers are told after the change, synchronously, on the GUI
//      thread; they read the new state from the window (window.h) and must
//      not change the model from inside a callback.
//  (b) ModalHost: runs modal loops and shows message boxes. One host is
//      installed in the model state (model_state.h).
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

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// A message box as the framework asks for it.
struct MessageBoxInfo {
  HWND owner = nullptr;  // disabled while the box is open; nullptr when none
  std::string text;      // code page 932
  std::string caption;   // code page 932
  UINT type = MB_OK;     // MB_OK... | MB_ICON... | MB_DEFBUTTON...
};

// ---- (a) Observer ----------------------------------------------------------

class ViewObserver {
 public:
  virtual ~ViewObserver() = default;

  // A dialog and all its controls were created from `dialog->Template()`,
  // hidden, before its initialisation runs. Create one widget per control of
  // dialog->Children() (template order): Kind(), X()/Y()/Width()/Height() in
  // dialog units, Style(), ExStyle(), Text(), IsEnabled(), IsVisible(),
  // GetIcon(ICON_BIG) for a static icon; the font is Template()->font.
  virtual void OnDialogCreated(HWND /*dialog*/) {}
  // A dialog is about to be destroyed, with its controls; the handles are
  // still valid during the call and invalid after it.
  virtual void OnDialogDestroyed(HWND /*dialog*/) {}
  // EndDialog was called: the modal run of `dialog` is over (the host's loop
  // for it should return).
  virtual void OnDialogEnded(HWND /*dialog*/, INT_PTR /*result*/) {}

  // Text() changed: a dialog's caption, a control's text, a combo box's field.
  virtual void OnTextChanged(HWND /*window*/) {}
  // A check box's CheckState() changed.
  virtual void OnCheckChanged(HWND /*window*/) {}
  // IsEnabled() changed (controls and dialogs).
  virtual void OnEnabledChanged(HWND /*window*/) {}
  // IsVisible() changed. For a dialog this is its being shown or hidden.
  virtual void OnVisibleChanged(HWND /*window*/) {}
  // The keyboard focus in `dialog` moved to `focus` (nullptr: no control).
  virtual void OnFocusChanged(HWND /*dialog*/, HWND /*focus*/) {}
  // Selection() of an edit or of a combo box's field changed.
  virtual void OnSelectionChanged(HWND /*window*/) {}

  // A combo box's list got an item at `index` (Items()[index]).
  virtual void OnListItemAdded(HWND /*combo*/, int /*index*/) {}
  // A combo box's list item `index` was removed.
  virtual void OnListItemRemoved(HWND /*combo*/, int /*index*/) {}
  // A combo box's list was emptied.
  virtual void OnListCleared(HWND /*combo*/) {}
  // A combo box's CurSel() changed.
  virtual void OnCurSelChanged(HWND /*combo*/) {}
  // A combo box's drop-down list opened or closed (IsDroppedDown()).
  virtual void OnDropDownChanged(HWND /*combo*/) {}

  // A dialog's GetIcon(which) changed (which: ICON_BIG or ICON_SMALL).
  virtual void OnIconChanged(HWND /*dialog*/, WPARAM /*which*/) {}
  // A dialog's SystemMenu() changed.
  virtual void OnSystemMenuChanged(HWND /*dialog*/) {}
  // A dialog's IsIconic() changed.
  virtual void OnIconicChanged(HWND /*dialog*/) {}
  // A painting of `window` ended; `record` is what it drew (also LastPaint()).
  virtual void OnPainted(HWND /*window*/, const PaintRecord& /*record*/) {}

  // A message box opens (before the host shows it) and closes with `result`.
  virtual void OnMessageBoxOpened(const MessageBoxInfo& /*box*/) {}
  virtual void OnMessageBoxClosed(const MessageBoxInfo& /*box*/, int /*result*/) {}
};

// Observers are kept in the order added; each is called for every change.
// An observer must be removed before it is destroyed.
void AddViewObserver(ViewObserver* observer);
void RemoveViewObserver(ViewObserver* observer);

// ---- (b) Modal host --------------------------------------------------------

class ModalHost {
 public:
  virtual ~ModalHost() = default;
  // Runs the modal loop of `dialog`, which has been created, initialised and
  // shown: turns the user's input into user actions (below) until its modal
  // run is over (dialog->InModalRun() is false; OnDialogEnded tells when), then
  // returns. Runs nest: a handler may open a message box or another dialog.
  virtual void RunModal(HWND dialog) = 0;
  // Shows a message box and returns the button pressed: IDOK, IDCANCEL,
  // IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE, one that `type` offers
  // (MB_OK... | MB_ICON... | MB_DEFBUTTON...). The framework has disabled
  // `owner` (nullptr: none) already and enables it afterwards.
  virtual int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT type) = 0;
};

// Installs the host of the current model state (nullptr: none) and returns
// the one before.
ModalHost* SetModalHost(ModalHost* host);
// The installed host; nullptr when none. Running a dialog modally or showing
// a message box with no host throws std::logic_error.
ModalHost* GetModalHost();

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
//   application). Alt+F4: the system command SC_CLOSE.
// - In an edit or combo field: Backspace, Delete (one change each, when they
//   delete something), Left, Right, Home, End (move the caret). In a combo
//   box: Up / Down choose the previous / next list item as UserChooseItem
//   does; F4 or Alt+Down / Alt+Up open / close the list.
// Typed characters (a space in an edit included) go through UserTypeChar.
// Refused when the dialog cannot take input or the key means nothing there.
bool UserPressKey(HWND dialog, UINT key, unsigned modifiers = 0);
// Picks system command `command` (SC_CLOSE for the close box, SC_MOVE, or an
// entry appended to the system menu): WM_SYSCOMMAND to the dialog. Refused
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
