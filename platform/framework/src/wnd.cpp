#include "platform/wnd.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "afx_data.h"
#include "platform/afx_state.h"
#include "platform/app.h"
#include "platform/ddx.h"

namespace platform {

namespace {

using detail::CurrentMessage;

CurrentMessage& Current() { return AfxState::Require().current_message; }

bool IsDialogWindow(HWND window) {
  return IsWindow(window) != FALSE &&
         (static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)) & WS_CHILD) == 0;
}

// Drops the stand-in object and the menu wrapper kept for `window`.
void ForgetWindowObjects(HWND window) {
  AfxState* state = AfxState::Current();
  if (state == nullptr) {
    return;
  }
  auto& stand_ins = state->Data().stand_ins;
  if (const auto it = stand_ins.find(window); it != stand_ins.end()) {
    // Cleared first, so that the CWnd destructor finds no window to act on. An entry left in the
    // map would be handed out for a later window that got the same handle.
    it->second->m_hWnd = nullptr;
    stand_ins.erase(it);
  }
  state->Data().menus.erase(window);
}

// Destroys a dialog window: the application forgets it as its main window,
// the window model frees it with its controls, and the objects that stood
// for them go.
void DestroyDialogNow(HWND dialog) {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd != nullptr &&
      (app->m_pMainWnd == CWnd::FromHandlePermanent(dialog) || app->m_pMainWnd->m_hWnd == dialog)) {
    app->m_pMainWnd = nullptr;
  }
  // The handles are collected first, as the child list can't be walked once the windows are
  // destroyed.
  std::vector<HWND> windows;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    windows.push_back(child);
  }
  windows.push_back(dialog);
  platform::DestroyWindow(dialog);
  for (HWND window : windows) {
    ForgetWindowObjects(window);
  }
}

}  // namespace

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  if (object == nullptr) {
    return platform::DefWindowProc(window, message, wparam, lparam);
  }
  if (object->m_hWnd == nullptr) {
    object->m_hWnd = window;  // the first message of a dialog created for it
  }
  if (message == WM_NCDESTROY) {
    // The window goes: the object lets go of it.
    SetWindowLongPtr(window, GWLP_WNDPROC, 0);
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
    object->m_hWnd = nullptr;
    return 0;
  }
  return object->WindowProc(message, wparam, lparam);
}

// Finds the owner for a dialog or message box: the top-level window above the given one, or else
// the main window's last active popup, so that a box opened over a dialog belongs to that dialog,
// or else the active window. The result may be null.
HWND AfxSafeOwner(HWND window) {
  if (IsWindow(window) != FALSE) {
    // A control's dialog: its parent, not its dialog's owner.
    while ((static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)) & WS_CHILD) != 0) {
      window = GetParent(window);
    }
    return window;
  }
  CWnd* main = AfxGetMainWnd();
  HWND main_window = main != nullptr ? main->m_hWnd : nullptr;
  if (IsWindow(main_window) != FALSE) {
    return GetLastActivePopup(main_window);
  }
  return GetActiveWindow();
}

// ---- CWnd ------------------------------------------------------------------

CWnd::~CWnd() {
  if (FromHandlePermanent(m_hWnd) != this) {
    return;
  }
  if (IsDialogWindow(m_hWnd)) {
    DestroyDialogNow(m_hWnd);
  } else {
    UnsubclassWindow();
  }
  m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  // The procedure is compared before the user data is read, because another window's user data may
  // hold something that isn't a CWnd pointer.
  if (IsWindow(window) == FALSE ||
      GetWindowLongPtr(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&AfxWndProc)) {
    return nullptr;
  }
  return reinterpret_cast<CWnd*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

CWnd* CWnd::FromHandle(HWND window) {
  if (IsWindow(window) == FALSE) {
    return nullptr;
  }
  if (CWnd* object = FromHandlePermanent(window)) {
    return object;
  }
  // The slot is created empty on first use and filled once, so repeated calls for a window give
  // the same object. It belongs to the map: callers must not delete it or keep it beyond the
  // window's life.
  std::shared_ptr<CWnd>& stand_in = AfxState::Require().stand_ins[window];
  if (!stand_in) {
    stand_in = std::make_shared<CWnd>();
    stand_in->m_hWnd = window;
  }
  return stand_in.get();
}

BOOL CWnd::SubclassWindow(HWND window) {
  if (IsWindow(window) == FALSE || m_hWnd != nullptr || FromHandlePermanent(window) != nullptr) {
    return FALSE;
  }
  // User data first, then the procedure: once AfxWndProc is in place, the user data is taken for
  // an object. UnsubclassWindow goes the other way round for the same reason.
  SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  m_hWnd = window;
  return TRUE;
}

HWND CWnd::UnsubclassWindow() {
  HWND window = m_hWnd;
  if (FromHandlePermanent(window) == this) {
    SetWindowLongPtr(window, GWLP_WNDPROC, 0);
    SetWindowLongPtr(window, GWLP_USERDATA, 0);
  }
  m_hWnd = nullptr;
  return window;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
  return platform::SendMessage(m_hWnd, message, wparam, lparam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // The message being handled, for Default(); the one before is put back on
  // every way out.
  struct Restore {
    // Taken before the new message is stored. A handler that sends a message comes back through
    // WindowProc, and a Default() called after that must still see the outer message.
    CurrentMessage saved = Current();
    ~Restore() {
      // Current() throws without a state, which must not happen in a destructor.
      if (AfxState::Current() != nullptr) {
        Current() = saved;
      }
    }
  } restore;
  Current() = {message, wparam, lparam};
  LRESULT result = 0;
  if (!OnWndMsg(message, wparam, lparam, &result)) {
    result = DefWindowProc(message, wparam, lparam);
  }
  return result;
}

// FALSE makes WindowProc call DefWindowProc. WM_COMMAND skips the lookup here, since its entries
// must match id and code as well.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (OnCommand(wparam, lparam) != FALSE) {
      *result = 0;
      return TRUE;
    }
    return FALSE;
  }
  const MessageMapEntry* entry = FindMessageEntry(message);
  if (entry == nullptr) {
    return FALSE;
  }
  *result = entry->handler(*this, wparam, lparam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) {
  const WORD id = LOWORD(wparam);
  WORD code = HIWORD(wparam);
  if (lparam != 0) {
    // A control notification while this window's data exchange runs.
    if (m_hWnd != nullptr && AfxLockoutNotifyWindow() == m_hWnd) {
      // Reported as handled, so neither a handler nor the default processing sees a change that
      // the exchange itself made.
      return TRUE;
    }
  } else {
    // The high word is replaced, since in Win32 an accelerator puts 1 there and a menu 0, and both
    // must find the same entry.
    code = CN_COMMAND;  // a menu or accelerator command
  }
  return OnCmdMsg(id, code, lparam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return platform::DefWindowProc(m_hWnd, message, wparam, lparam);
}

// Repeats the message as it arrived; values a handler has changed in its own parameters are not
// used.
LRESULT CWnd::Default() {
  const CurrentMessage current = Current();
  return DefWindowProc(current.message, current.wparam, current.lparam);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(platform::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return platform::GetDlgCtrlID(m_hWnd); }

CWnd* CWnd::GetParent() const { return FromHandle(platform::GetParent(m_hWnd)); }

void CWnd::SetWindowText(std::string_view text) { platform::SetWindowText(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const { text = GetWindowTextString(m_hWnd); }

int CWnd::GetWindowText(char* buffer, int size) const {
  return platform::GetWindowText(m_hWnd, buffer, size);
}

int CWnd::GetWindowTextLength() const { return platform::GetWindowTextLength(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return platform::EnableWindow(m_hWnd, enable); }

BOOL CWnd::IsWindowEnabled() const { return platform::IsWindowEnabled(m_hWnd); }

BOOL CWnd::ShowWindow(int command) { return platform::ShowWindow(m_hWnd, command); }

BOOL CWnd::IsWindowVisible() const { return platform::IsWindowVisible(m_hWnd); }

CWnd* CWnd::SetFocus() { return FromHandle(platform::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(platform::GetFocus()); }

BOOL CWnd::IsIconic() const { return platform::IsIconic(m_hWnd); }

void CWnd::GetClientRect(RECT* rect) const { platform::GetClientRect(m_hWnd, rect); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  HMENU handle = platform::GetSystemMenu(m_hWnd, revert);
  if (handle == nullptr) {
    return nullptr;
  }
  // One wrapper per window, kept until ForgetWindowObjects drops it; callers don't own the
  // pointer.
  std::shared_ptr<CMenu>& menu = AfxState::Require().menus[m_hWnd];
  if (!menu) {
    menu = std::make_shared<CMenu>(handle);
  }
  return menu.get();
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big != FALSE ? ICON_BIG : ICON_SMALL,
                                             reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big != FALSE ? ICON_BIG : ICON_SMALL));
}

int CWnd::MessageBox(std::string_view text, const char* caption, UINT type) {
  return platform::MessageBox(AfxSafeOwner(m_hWnd), text,
                              caption != nullptr ? caption : AfxGetAppName(), type);
}

bool CWnd::UpdateData(bool save_and_validate) {
  CDataExchange dx(this, save_and_validate);
  // Without the lockout, writing to a control could run the program's change handlers in
  // mid-exchange. It lives until the function returns, so it also covers the message boxes in the
  // catch blocks.
  const AfxNotifyLockout lockout(m_hWnd);
  try {
    DoDataExchange(&dx);
    return true;
  } catch (const CUserException&) {
    return false;  // the user has seen the message already
  } catch (const std::bad_alloc&) {
    AfxMessageBox(kOutOfMemoryPrompt, MB_ICONEXCLAMATION);
    return false;
  } catch (const CException&) {
    AfxMessageBox(kNotSupportedPrompt, MB_ICONEXCLAMATION);
    return false;
  }
}

void CWnd::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CWnd::DestroyWindow() {
  HWND window = m_hWnd;
  if (!IsDialogWindow(window)) {
    return FALSE;
  }
  DestroyDialogNow(window);
  return TRUE;
}

void CWnd::OnSysCommand(UINT /*id*/, LPARAM /*lparam*/) { Default(); }

void CWnd::OnPaint() { Default(); }

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

// ---- CMenu -----------------------------------------------------------------

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, std::string_view text) {
  return platform::AppendMenu(m_hMenu, flags, id, text);
}

int CMenu::GetMenuItemCount() const { return platform::GetMenuItemCount(m_hMenu); }

UINT CMenu::GetMenuItemID(int position) const { return platform::GetMenuItemID(m_hMenu, position); }

// ---- CPaintDC --------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* window) : window_(window != nullptr ? window->m_hWnd : nullptr) {
  // window_ keeps the handle for the destructor, so BeginPaint and EndPaint name the same window
  // even if the object is detached in between.
  m_hDC = BeginPaint(window_, &m_ps);
}

CPaintDC::~CPaintDC() { EndPaint(window_, &m_ps); }

// ---- CComboBox -------------------------------------------------------------

int CComboBox::AddString(std::string_view text) {
  // The message takes a NUL-terminated string, which a string_view doesn't promise.
  const std::string copy(text);
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

int CComboBox::SetCurSel(int index) {
  // An index of -1 becomes the all-ones value, which in Win32 clears the selection.
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::GetLBText(int index, CString& text) const {
  // A negative length, as for a bad index, empties the text and gives CB_ERR. Otherwise an item of
  // 3 bytes gets a buffer of 4, as CB_GETLBTEXT writes a NUL too, and is cut back to 3.
  const int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return CB_ERR;
  }
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(static_cast<std::size_t>(length));
  text = std::move(buffer);
  return length;
}

int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

void CComboBox::Clear() { SendMessage(WM_CLEAR); }

void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show != FALSE ? 1U : 0U); }

}  // namespace platform
