// The Win32-shaped functions the framework and the dialog code call on
// windows: messages, window procedures, creating and destroying dialogs, the
// modal run, text, enabling, visibility, focus, the system menu, painting and
// message boxes. Each window system supplies them: the window model over its
// own windows (platform/model), and the real Win32 API over the platform's
// (platform/win32), where the platform's own window procedures stay in place
// under the framework's. Texts are code page 932 bytes; on Windows they go to
// the platform's wide functions converted with that code page, whatever the
// process's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

struct DialogTemplate;

// All of them accept a null or destroyed handle and then do nothing and
// return 0 / FALSE / nullptr.

// Sends a message to a window: through the attached framework object's
// message table when there is one, else (and for what it leaves unhandled) to
// the window's own class behaviour. Synchronous. On Windows, messages that
// carry text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, the CB_ string
// messages) take and give code page 932 bytes and counts.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
// Whether `window` is a window that exists.
BOOL IsWindow(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// A control's dialog; nullptr for a dialog (not its owner, as Win32's
// GetParent would give).
HWND GetParent(HWND window);
// WM_SETTEXT: always sets, never compares.
BOOL SetWindowText(HWND window, std::string_view text);
// WM_GETTEXT into a buffer of `size` bytes: at most size - 1 bytes and a NUL;
// returns the count copied.
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
std::string GetWindowTextString(HWND window);
// Enables or disables; returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
// Shows or hides; returns TRUE when the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Gives the keyboard focus to a control (or clears it in its dialog when the
// control is nullptr: not supported, use the dialog). Refused (focus
// unchanged, nullptr returned) when the control or its dialog is disabled or
// hidden. Returns the control that had the focus before.
HWND SetFocus(HWND window);
// The control with the focus in the active dialog; nullptr when none.
HWND GetFocus();
// The dialog most recently activated and still open; nullptr when none.
HWND GetActiveWindow();
BOOL IsIconic(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
// The window procedure (GWLP_WNDPROC), the value kept for the program
// (GWLP_USERDATA), the style (GWL_STYLE). 0 for anything else. On Windows
// the procedure and value are the framework's, kept beside the platform's.
LONG_PTR GetWindowLongPtr(HWND window, int index);
// Sets GWLP_WNDPROC or GWLP_USERDATA; returns the value before (0 for any
// other index, which changes nothing).
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
// The window's own class behaviour: what a window procedure passes on (on
// Windows, for a dialog, the platform's dialog manager handles the message
// being dispatched).
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// GW_CHILD: a dialog's first control; GW_HWNDNEXT: the control after this one
// in template order; GW_OWNER: a dialog's owner. nullptr when there is none.
HWND GetWindow(HWND window, UINT command);
// The most recently shown visible dialog that is `owner` or is owned by it
// (directly or not); `owner` itself when none.
HWND GetLastActivePopup(HWND owner);

// How a dialog is created: on its own, or for a modal run (InModalRun() is
// true from creation until EndDialog).
enum class DialogRun { kModeless, kModal };
// Creates a dialog and its controls from `tmpl`, hidden, owned by `owner`.
// `proc` (nullptr: none) becomes the dialog's window procedure and `param` its
// GWLP_USERDATA before any message is sent; the observers are told
// (OnDialogCreated); then WM_INITDIALOG is sent with `param` as lparam and,
// when it returns nonzero and the dialog still exists, the first enabled,
// visible control with WS_TABSTOP gets the focus with its text selected.
// nullptr (nothing created) when a control is of no kind the model knows.
// On Windows the platform's dialog manager creates it from an extended
// template built in memory, with the template's font, and gives the focus.
HWND CreateDialogIndirectParam(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param,
                               DialogRun run = DialogRun::kModeless);
// Destroys a dialog with its controls: the observers are told while the
// handles are still valid, then every window gets WM_NCDESTROY (controls in
// template order, the dialog last) and is freed. FALSE for a control or a
// window that does not exist.
BOOL DestroyWindow(HWND dialog);
// Ends the modal run of `dialog` (InModalRun() becomes false) and tells the
// observers (OnDialogEnded). FALSE when the window does not exist.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Runs the modal loop of `dialog` in the installed host (modal_host.h) until
// EndDialog ends its run. Throws std::logic_error when no host is installed.
// On Windows: the platform's messages, with the dialog manager's keys
// (IsDialogMessage) and F1 as the ID_HELP command.
void RunModalLoop(HWND dialog);

// A dialog's system menu: with `revert` FALSE the menu to change (nullptr when
// the window has no WS_SYSMENU); with `revert` TRUE the menu goes back to the
// standard entries and the result is nullptr. The handle is valid as long as
// the window.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Appends an entry: MF_SEPARATOR, or MF_STRING with a command `id` and a text
// (code page 932). FALSE when the menu's window is gone.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text);
// The number of entries; -1 when the menu's window is gone.
int GetMenuItemCount(HMENU menu);
// The command of entry `position` (0 for a separator); (UINT)-1 when there
// is no such entry.
UINT GetMenuItemID(HMENU menu, int position);

// What one painting holds between BeginPaint and EndPaint: the device
// context, and room for the platform's own PAINTSTRUCT on Windows.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  alignas(8) unsigned char native[80] = {};
};
// Starts painting `window`: what is drawn into the device context becomes the
// window's LastPaint() at EndPaint, and is handed to the observers.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A message box owned by `owner` (nullptr: none), which takes no input while
// the box is open; shown by the installed host (modal_host.h), with the observers
// told before and after. Returns the button pressed. Throws std::logic_error
// when no host is installed. On Windows, the platform's MessageBoxW.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
// The sound of `type` (MB_OK, MB_ICON...): played by the model's desktop
// (observer.h), or the platform's MessageBeep.
BOOL MessageBeep(UINT type);

// SM_CXICON and SM_CYICON: 32 in the model; the platform's metrics on
// Windows.
int GetSystemMetrics(int index);
// Records an icon drawn into a device context.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

}  // namespace platform
