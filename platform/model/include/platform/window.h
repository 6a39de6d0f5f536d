// The headless model of the windows: dialogs and their controls with
// identifiers, styles, texts, check states, enabling, visibility, focus, edit
// selections and combo-box lists, and the Win32-shaped functions the
// framework and the dialog code use on them (SendMessage and friends).
//
// A view reads a window's state through the const accessors of Window and
// learns of every change through the ViewObserver of view.h; it changes the
// model only through the user actions of view.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"
#include "platform/types.h"

namespace platform {

namespace detail {
struct Model;
struct WindowClasses;
}  // namespace detail

// What a window is: a dialog, or one of the control kinds of a template.
enum class WindowKind {
  kDialog,
  kPushButton,
  kCheckBox,
  kEdit,
  kComboBox,
  kStaticText,
  kStaticIcon,
};

// A window procedure: what SendMessage calls for a window that has one
// (SetWindowLongPtr with GWLP_WNDPROC); it passes on what it does not handle
// to DefWindowProc.
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// One entry of a window's system menu.
struct MenuItem {
  UINT flags = MF_STRING;  // MF_STRING or MF_SEPARATOR, with MF_GRAYED etc.
  UINT id = 0;             // the WM_SYSCOMMAND command; 0 for a separator
  std::string text;        // code page 932; "&" marks the access key, "\t" the shortcut
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// One DrawIcon call made while painting.
struct DrawIconCall {
  int x = 0;
  int y = 0;
  HICON icon = nullptr;
  friend bool operator==(const DrawIconCall&, const DrawIconCall&) = default;
};

// What one painting of a window drew.
struct PaintRecord {
  bool icon_background_erased = false;  // WM_ICONERASEBKGND reached the default handling
  std::vector<DrawIconCall> icons;      // in call order
};

// A device context: painting records into it (see CPaintDC).
class DeviceContext {
 public:
  explicit DeviceContext(HWND window) : window_(window) {}
  [[nodiscard]] HWND Window() const { return window_; }
  [[nodiscard]] const PaintRecord& Record() const { return record_; }
  PaintRecord& Record() { return record_; }

 private:
  HWND window_;
  PaintRecord record_;
};

// A selection in an edit or in a combo box's field, in bytes; start == end is
// the caret alone. The caret is at `end`.
struct TextSelection {
  int start = 0;
  int end = 0;
  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// A window of the model. Only the model creates, changes and destroys
// windows; everything public here reads.
class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  [[nodiscard]] WindowKind Kind() const { return kind_; }
  // The control identifier; for a dialog, its template number.
  [[nodiscard]] int Id() const { return id_; }
  // WS_*, and the class styles (BS_*, ES_*, CBS_*, SS_*, DS_*). WS_VISIBLE and
  // WS_DISABLED follow the window's current visibility and enabling.
  [[nodiscard]] DWORD Style() const { return style_; }
  [[nodiscard]] DWORD ExStyle() const { return ex_style_; }
  // A dialog's caption, a control's text, a combo box's field; code page 932.
  [[nodiscard]] const std::string& Text() const { return text_; }
  // Position and size in dialog units, from the template.
  [[nodiscard]] int X() const { return x_; }
  [[nodiscard]] int Y() const { return y_; }
  [[nodiscard]] int Width() const { return cx_; }
  [[nodiscard]] int Height() const { return cy_; }

  // A control's dialog; nullptr for a dialog.
  [[nodiscard]] HWND Parent() const { return parent_; }
  // A dialog's owner (disabled while this dialog runs modally); nullptr if none.
  [[nodiscard]] HWND Owner() const { return owner_; }
  // A dialog's controls in template order (= creation order = tab order).
  [[nodiscard]] const std::vector<HWND>& Children() const { return children_; }
  // The dialog's template (font, caption, ...); nullptr for a control.
  [[nodiscard]] const DialogTemplate* Template() const { return template_.get(); }
  // The control with identifier `id` among a dialog's controls, the first in
  // template order; nullptr when none.
  [[nodiscard]] HWND FindChild(int id) const;

  // This window's own enabling and visibility (not its parent's).
  [[nodiscard]] bool IsEnabled() const { return (style_ & WS_DISABLED) == 0; }
  [[nodiscard]] bool IsVisible() const { return (style_ & WS_VISIBLE) != 0; }
  // Whether the user can act on this window: it and its dialog are enabled
  // and visible.
  [[nodiscard]] bool AcceptsInput() const;

  // A check box's state: BST_UNCHECKED, BST_CHECKED (or BST_INDETERMINATE for
  // a three-state box).
  [[nodiscard]] int CheckState() const { return check_; }
  // An edit's selection, or that of a combo box's field.
  [[nodiscard]] TextSelection Selection() const { return selection_; }
  // A combo box's list items in list order, code page 932.
  [[nodiscard]] const std::vector<std::string>& Items() const { return items_; }
  // A combo box's current selection in its list, -1 when none.
  [[nodiscard]] int CurSel() const { return cur_sel_; }
  // Whether a combo box's drop-down list is open.
  [[nodiscard]] bool IsDroppedDown() const { return dropped_down_; }
  // Whether this push button is the dialog's default button (BS_DEFPUSHBUTTON).
  [[nodiscard]] bool IsDefaultButton() const;

  // A dialog's control with the keyboard focus; nullptr when none.
  [[nodiscard]] HWND Focus() const { return focus_; }
  // A dialog's icons (ICON_BIG, ICON_SMALL) as set by WM_SETICON; a static
  // icon's picture under ICON_BIG.
  [[nodiscard]] HICON GetIcon(WPARAM which) const {
    return which == ICON_SMALL ? small_icon_ : big_icon_;
  }
  // Whether a dialog is minimized.
  [[nodiscard]] bool IsIconic() const { return iconic_; }
  // Whether the window has a system menu (WS_SYSMENU), and its entries.
  [[nodiscard]] bool HasSystemMenu() const { return (style_ & WS_SYSMENU) != 0; }
  [[nodiscard]] const std::vector<MenuItem>& SystemMenu() const { return system_menu_; }
  // The client area in pixels: what the view reported, else the template size
  // converted with the base units 7 x 13 (a 9-point Japanese gothic at 96 dpi).
  [[nodiscard]] RECT ClientRect() const;
  // What the last painting of the window drew.
  [[nodiscard]] const PaintRecord& LastPaint() const { return last_paint_; }
  // Whether a dialog was created for a modal run that EndDialog has not
  // ended yet.
  [[nodiscard]] bool InModalRun() const { return modal_run_; }

 private:
  friend struct detail::Model;
  friend struct detail::WindowClasses;
  Window() = default;

  WindowKind kind_ = WindowKind::kDialog;
  int id_ = 0;
  DWORD style_ = 0;
  DWORD ex_style_ = 0;
  std::string text_;
  int x_ = 0;
  int y_ = 0;
  int cx_ = 0;
  int cy_ = 0;
  HWND parent_ = nullptr;
  HWND owner_ = nullptr;
  std::vector<HWND> children_;
  std::vector<std::unique_ptr<Window>> owned_children_;
  std::shared_ptr<const DialogTemplate> template_;
  int check_ = BST_UNCHECKED;
  TextSelection selection_;
  std::vector<std::string> items_;
  int cur_sel_ = -1;
  bool dropped_down_ = false;
  HWND focus_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  bool iconic_ = false;
  std::vector<MenuItem> system_menu_;
  int client_cx_ = -1;  // reported by a view; -1 until then
  int client_cy_ = -1;
  PaintRecord last_paint_;
  std::unique_ptr<DeviceContext> paint_dc_;  // between BeginPaint and EndPaint
  WNDPROC proc_ = nullptr;
  LONG_PTR user_data_ = 0;
  bool modal_run_ = false;
};

// ---- Win32-shaped functions ------------------------------------------------
// All of them accept a null or destroyed handle and then do nothing and
// return 0 / FALSE / nullptr.

// Sends a message to a window: through the attached framework object's
// message table when there is one, else (and for what it leaves unhandled) to
// the window's own class behaviour. Synchronous.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
// Whether `window` is a window that exists.
BOOL IsWindow(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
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
// (GWLP_USERDATA), the style (GWL_STYLE). 0 for anything else.
LONG_PTR GetWindowLongPtr(HWND window, int index);
// Sets GWLP_WNDPROC or GWLP_USERDATA; returns the value before (0 for any
// other index, which changes nothing).
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
// The window's own class behaviour: what a window procedure passes on.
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
// Runs the modal loop of `dialog` in the installed host (view.h) until
// EndDialog ends its run. Throws std::logic_error when no host is installed.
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

// What one painting holds between BeginPaint and EndPaint.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
};
// Starts painting `window`: what is drawn into the device context becomes the
// window's LastPaint() at EndPaint, and is handed to the observers.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A message box owned by `owner` (nullptr: none), which takes no input while
// the box is open; shown by the installed host (view.h), with the observers
// told before and after. Returns the button pressed. Throws std::logic_error
// when no host is installed.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// SM_CXICON and SM_CYICON: 32. Anything else: 0.
int GetSystemMetrics(int index);
// Records an icon drawn into a device context.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

}  // namespace platform
