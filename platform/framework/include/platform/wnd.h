// CWnd and the small wrappers around it: a framework object attached to a
// window of the model, receiving its messages through its message table.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cstring.h"
#include "platform/msgmap.h"
#include "platform/types.h"
#include "platform/win32.h"

namespace platform {

class CDataExchange;
class CMenu;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  // Detaches from its window; a dialog's window is destroyed with it.
  ~CWnd() override;

  // The window this object is attached to; nullptr when none.
  HWND m_hWnd = nullptr;
  [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }

  // The object attached to `window` (SubclassWindow, or a dialog created for
  // it); nullptr when none.
  static CWnd* FromHandlePermanent(HWND window);
  // The object attached to `window`, or else a stand-in object that lives as
  // long as the window (so the result may be used until the window goes).
  // nullptr for a null or destroyed window.
  static CWnd* FromHandle(HWND window);

  // Attaches this object to `window`: from now on the window's messages go
  // through this object's message table first. FALSE when this object is
  // attached already or the window has an object.
  BOOL SubclassWindow(HWND window);
  // Undoes SubclassWindow; returns the window.
  HWND UnsubclassWindow();

  // ---- Messages ----
  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  // Every message to the attached window arrives here: it is looked up in the
  // message table chain (OnWndMsg) and else given to DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  // The table lookup; TRUE with *result set when an entry handled it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // WM_COMMAND: TRUE when handled. A control notification (lparam != 0) that
  // reaches a window whose data exchange is running is discarded (and counts
  // as handled).
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
  // The window's own class behaviour, for what no table entry handles.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  // Default handling of the message being handled now (from a handler).
  LRESULT Default();

  // ---- The window ----
  [[nodiscard]] CWnd* GetDlgItem(int id) const;
  [[nodiscard]] int GetDlgCtrlID() const;
  [[nodiscard]] CWnd* GetParent() const;
  // Always sets the text (WM_SETTEXT), without comparing.
  void SetWindowText(std::string_view text);
  void GetWindowText(CString& text) const;
  int GetWindowText(char* buffer, int size) const;
  [[nodiscard]] int GetWindowTextLength() const;
  // Returns TRUE when the window was disabled before.
  BOOL EnableWindow(BOOL enable = TRUE);
  [[nodiscard]] BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  [[nodiscard]] BOOL IsWindowVisible() const;
  // Returns the window that had the focus before (nullptr when none, or when
  // the focus could not move: a disabled or hidden window takes none).
  CWnd* SetFocus();
  static CWnd* GetFocus();
  [[nodiscard]] BOOL IsIconic() const;
  void GetClientRect(RECT* rect) const;
  // The window's own system menu to change (revert FALSE), nullptr when the
  // window has none. With revert TRUE the menu goes back to the standard
  // entries and the result is nullptr.
  [[nodiscard]] CMenu* GetSystemMenu(BOOL revert) const;
  // WM_SETICON; returns the icon set before.
  HICON SetIcon(HICON icon, BOOL big);
  [[nodiscard]] HICON GetIcon(BOOL big) const;

  // A message box owned by this window, captioned with the application title
  // when `caption` is null. Returns the button pressed (IDOK, ...).
  int MessageBox(std::string_view text, const char* caption = nullptr, UINT type = MB_OK);

  // ---- Data exchange ----
  // Writing (false): every bound field into its control. Reading (true):
  // every bound control into its field, stopping at the first rejected text
  // with a message. Returns false when an exchange stopped. While it runs
  // (message box included) every control notification to this window is
  // discarded.
  bool UpdateData(bool save_and_validate = true);
  // Lists the bindings (DDX_*). Does nothing here.
  virtual void DoDataExchange(CDataExchange* dx);

  // Destroys the window and its controls. FALSE when there is no window.
  virtual BOOL DestroyWindow();

  // Default handling, for the message-table entries of derived classes
  // (they call these as CDialog::OnPaint() and so on).
  void OnSysCommand(UINT id, LPARAM lparam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
};

// The window procedure of every window a framework object is attached to:
// hands each message to the object's WindowProc, and lets go of the window
// at WM_NCDESTROY.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The owner of a box or dialog that names none (or names a control): the
// given window's dialog, else the main window's last active popup, else the
// active window.
HWND AfxSafeOwner(HWND window);

// A window's menu (the system menu), as GetSystemMenu gives it.
class CMenu {
 public:
  explicit CMenu(HMENU menu) : m_hMenu(menu) {}
  HMENU m_hMenu;
  // Appends an entry: MF_SEPARATOR, or MF_STRING with a command `id` and a
  // text (code page 932). FALSE when the window is gone.
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, std::string_view text = {});
  [[nodiscard]] int GetMenuItemCount() const;
  [[nodiscard]] UINT GetMenuItemID(int position) const;
};

// A device context wrapper: drawing calls are recorded.
class CDC {
 public:
  HDC m_hDC = nullptr;
  [[nodiscard]] HDC GetSafeHdc() const { return m_hDC; }
  BOOL DrawIcon(int x, int y, HICON icon) { return platform::DrawIcon(m_hDC, x, y, icon); }
};

// Painting of a window for the length of the object: what is drawn into it
// becomes the window's LastPaint() when it ends, and is handed to the views.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
  ~CPaintDC();

  PAINTSTRUCT m_ps;

 private:
  HWND window_;
};

// A drop-down combo box.
class CComboBox : public CWnd {
 public:
  // Appends a list item; returns its index, or CB_ERR.
  int AddString(std::string_view text);
  [[nodiscard]] int GetCount() const;
  // The selected list item, CB_ERR (-1) when none.
  [[nodiscard]] int GetCurSel() const;
  // Selects list item `index` and shows it in the field; -1 empties the field
  // and leaves no item selected. Returns the index, or CB_ERR (also for -1).
  int SetCurSel(int index);
  // The text of list item `index` (CB_ERR and an empty text for a bad index).
  int GetLBText(int index, CString& text) const;
  [[nodiscard]] int GetLBTextLen(int index) const;
  // WM_CLEAR: deletes the field's selected text.
  void Clear();
  void ShowDropDown(BOOL show = TRUE);
};

}  // namespace platform
