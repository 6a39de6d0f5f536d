// The Win32-shaped functions the framework and the dialog code call, over the
// real Win32 API: messages, window procedures, creating and destroying
// dialogs, the modal run, text, enabling, visibility, focus, the system menu,
// painting and message boxes. The declarations are those of the window
// model's win32.h; the handles are the platform's own. Texts are code page
// 932 bytes and go to the platform's wide functions converted with that code
// page, whatever the process's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

struct DialogTemplate;

// A window procedure of the framework: what SendMessage calls for a window
// that has one (SetWindowLongPtr with GWLP_WNDPROC); it passes on what it
// does not handle to DefWindowProc. The platform's own window procedures
// stay in place under it.
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// All of them accept a null or destroyed handle and then do nothing and
// return 0 / FALSE / nullptr.

// Sends a message: to a control the framework has attached an object to,
// through that object's message table first; to anything else (and for what
// the table leaves) the platform's SendMessageW. Messages that carry text
// (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, the CB_ string messages) take
// and give code page 932 bytes and counts.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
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
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
BOOL ShowWindow(HWND window, int command);
// Gives the keyboard focus to a window; returns the one that had it before.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
BOOL IsIconic(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
// GWLP_WNDPROC and GWLP_USERDATA are the framework's (the procedure and
// value SetWindowLongPtr set, kept beside the platform's own); GWL_STYLE is
// the window's style. 0 for anything else.
LONG_PTR GetWindowLongPtr(HWND window, int index);
// Sets GWLP_WNDPROC or GWLP_USERDATA; returns the value before (0 for any
// other index, which changes nothing).
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
// What a framework window procedure passes on: for a dialog, the platform's
// dialog manager (DefDlgProc) handles the message being dispatched; for a
// control, its own class.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// GW_CHILD, GW_HWNDNEXT, GW_OWNER as Win32 has them.
HWND GetWindow(HWND window, UINT command);
HWND GetLastActivePopup(HWND owner);

// How a dialog is created: on its own, or for a modal run (RunModalLoop runs
// until EndDialog).
enum class DialogRun { kModeless, kModal };
// Creates a dialog and its controls from `tmpl` (an extended dialog template
// built in memory, with the template's font), hidden, owned by `owner`.
// `proc` becomes the dialog's framework window procedure and `param` its
// GWLP_USERDATA before WM_INITDIALOG reaches it; the platform's dialog
// manager then gives the focus as it does. nullptr when the platform creates
// nothing.
HWND CreateDialogIndirectParam(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param,
                               DialogRun run = DialogRun::kModeless);
// Destroys a dialog with its controls; the framework's procedures get
// WM_NCDESTROY, the controls' first. FALSE for a control.
BOOL DestroyWindow(HWND dialog);
// Ends the modal run of `dialog`. FALSE when the window does not exist.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The modal loop of `dialog`: the platform's messages, with the dialog
// manager's keys (IsDialogMessage) and F1 as the ID_HELP command, until
// EndDialog ends the run or the dialog is destroyed.
void RunModalLoop(HWND dialog);

HMENU GetSystemMenu(HWND window, BOOL revert);
// Appends an entry: MF_SEPARATOR, or MF_STRING with a command `id` and a text
// (code page 932).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);

// What one painting holds between BeginPaint and EndPaint: the device
// context, and room for the platform's own PAINTSTRUCT.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  alignas(8) unsigned char native[80] = {};
};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// The platform's message box (MessageBoxW), owned by `owner`.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

int GetSystemMetrics(int index);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

}  // namespace platform
