// The Win32-shaped functions over the real Win32 API. Dialogs are the
// platform's, created from an in-memory template; their dialog procedure
// hands every message to the framework's window procedure and leaves what
// the framework passes on to the platform's dialog manager.
#include "platform/win32.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "codepage_wide.h"
#include "dialog_template.h"
#include "platform/model_state.h"
#include "platform/resources.h"
#include "win32_data.h"
#include "windows_api.h"

namespace platform {

namespace {

using detail::Dispatch;
using detail::FrameworkWindow;
using detail::ModelData;

// What CreateDialogIndirectParam hands to the dialog procedure's
// WM_INITDIALOG.
struct Creation {
  WNDPROC proc = nullptr;
  LPARAM param = 0;
  DialogRun run = DialogRun::kModeless;
};

// Null when there is no current model state; callers test for that before they touch the window
// records.
ModelData* Data() {
  ModelState* state = ModelState::Current();
  return state != nullptr ? &state->Data() : nullptr;
}

bool IsChild(HWND window) {
  return (static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)) & WS_CHILD) != 0;
}

// Gives a pointer into the window records, so it holds only until that entry is erased. An entry
// with user data but no procedure counts as none.
const FrameworkWindow* FrameworkOf(HWND window) {
  ModelData* data = Data();
  if (data == nullptr) {
    return nullptr;
  }
  const auto it = data->windows.find(window);
  return it != data->windows.end() && it->second.proc != nullptr ? &it->second : nullptr;
}

// Copies code page 932 text into a caller's buffer of `size` bytes: at most
// size - 1 bytes and a NUL. The count copied.
int CopyOut(const std::string& text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) {
    return 0;
  }
  // One byte is kept for the NUL: five bytes into a buffer of four copy three, and three bytes
  // copy whole.
  const std::size_t count = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

std::string WindowTextOf(HWND window) {
  const auto length = static_cast<int>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  const auto copied = static_cast<std::size_t>(::SendMessageW(
      window, WM_GETTEXT, static_cast<WPARAM>(wide.size()), reinterpret_cast<LPARAM>(wide.data())));
  // The reported length may be more than the text really has, so the string is cut to what was
  // copied, and the spare place for the NUL goes too.
  wide.resize(copied < wide.size() ? copied : wide.size() - 1);
  return WideToCp932(wide);
}

// A combo box's list item as code page 932 text; false when there is none.
bool ItemTextOf(HWND combo, WPARAM index, std::string* text) {
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
  // CB_ERR is negative, while an empty item has length 0 and is still a valid item.
  if (length < 0) {
    return false;
  }
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide.data()));
  if (copied < 0) {
    return false;
  }
  wide.resize(static_cast<std::size_t>(copied));
  *text = WideToCp932(wide);
  return true;
}

// The platform's SendMessageW, with the messages that carry text taking and
// giving code page 932.
LRESULT PlatformSend(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETTEXT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
      const auto* text = reinterpret_cast<const char*>(lparam);
      // A null pointer is sent as empty text. The wide string lives until SendMessageW returns, so
      // the receiver can read it during the call.
      const std::wstring wide = Cp932ToWide(text != nullptr ? text : "");
      return ::SendMessageW(window, message, wparam, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    case WM_GETTEXT:
      // The whole text is fetched and converted first, so that the caller's limit counts code page
      // 932 bytes and not UTF-16 units.
      return CopyOut(WindowTextOf(window), reinterpret_cast<char*>(lparam), wparam);
    case WM_GETTEXTLENGTH:
      // Lengths are in converted bytes as well: two kanji are two UTF-16 units but give 4 here,
      // which is what a caller's buffer must hold besides the NUL.
      return static_cast<LRESULT>(WindowTextOf(window).size());
    case CB_GETLBTEXT: {
      std::string text;
      if (!ItemTextOf(window, wparam, &text)) {
        return CB_ERR;
      }
      // This message carries no buffer size, so the caller's buffer must already have room for the
      // CB_GETLBTEXTLEN result plus one byte.
      return CopyOut(text, reinterpret_cast<char*>(lparam), text.size() + 1);
    }
    case CB_GETLBTEXTLEN: {
      std::string text;
      return ItemTextOf(window, wparam, &text) ? static_cast<LRESULT>(text.size()) : CB_ERR;
    }
    default:
      return ::SendMessageW(window, message, wparam, lparam);
  }
}

// Messages whose result a dialog procedure returns itself rather than
// through DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return true;
    default:
      return false;
  }
}

// Calls the framework's procedure; an exception cannot cross the platform's
// frames, so it ends the program.
LRESULT CallFramework(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return proc(window, message, wparam, lparam);
  } catch (...) {
    std::terminate();
  }
}

// Where the framework puts a dialog whose template gives no place, once
// its initialisation has not moved or shown it: centred over its owner,
// kept inside the work area of the owner's monitor; centred in that work
// area when it has no owner or the owner is minimized or hidden.
void CentreDialog(HWND dialog) {
  HWND owner = ::GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(
          ::MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTONEAREST),
          &monitor) == FALSE) {
    return;
  }
  const ::RECT area = monitor.rcWork;
  ::RECT over = area;
  // Without a visible, unminimized owner `over` stays the work area, and the same arithmetic
  // centres the dialog there.
  if (owner != nullptr && ::IsWindowVisible(owner) != FALSE && ::IsIconic(owner) == FALSE) {
    ::GetWindowRect(owner, &over);
  }
  ::RECT frame{};
  ::GetWindowRect(dialog, &frame);
  const ::LONG width = frame.right - frame.left;
  const ::LONG height = frame.bottom - frame.top;
  ::LONG x = (over.left + over.right) / 2 - width / 2;
  ::LONG y = (over.top + over.bottom) / 2 - height / 2;
  // The right limit is applied before the left one, so the left edge wins for a dialog that is too
  // wide. In an area from 0 to 1920, a width of 400 centred on 1800 gives 1600, cut to 1520; a
  // width of 2000 gives the limit -80, raised to 0.
  x = std::max(std::min(x, area.right - width), area.left);
  y = std::max(std::min(y, area.bottom - height), area.top);
  ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Bridges the platform's dialog manager and the framework's procedure. It notes the message on the
// dispatch stack, calls the procedure, then looks whether DefWindowProc marked that note. A marked
// message returns FALSE, so the dialog manager does its default work; otherwise the procedure's
// result is handed back in the way the message calls for.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  ModelData* data = Data();
  if (data == nullptr) {
    return FALSE;
  }
  if (message == WM_INITDIALOG) {
    // Creation lives only while the creating call runs, so its values are copied into the records
    // here. The framework's procedure then sees the caller's own parameter in `lparam`.
    const auto* creation = reinterpret_cast<const Creation*>(lparam);
    data->windows[dialog] = FrameworkWindow{creation->proc, creation->param};
    if (creation->run == DialogRun::kModal) {
      data->modal_runs.insert(dialog);
    }
    lparam = creation->param;
  }
  const FrameworkWindow* framework = FrameworkOf(dialog);
  // Messages that arrive before WM_INITDIALOG find no record yet and are left to the dialog
  // manager.
  if (framework == nullptr) {
    return FALSE;
  }
  // Copied out, since handling the message may erase the record that `framework` points to.
  const WNDPROC proc = framework->proc;
  ::RECT before{};
  // Taken before the procedure runs, to tell afterwards whether the initialisation moved the
  // dialog.
  if (message == WM_INITDIALOG) {
    ::GetWindowRect(dialog, &before);
  }
  // A stack, because the procedure may send further messages that enter here again before this one
  // is finished.
  data->dispatches.push_back(Dispatch{dialog, message, false});
  const LRESULT result = CallFramework(proc, dialog, message, wparam, lparam);
  // The handler may have destroyed the dialog or shown it already; neither is placed here.
  if (message == WM_INITDIALOG && ::IsWindow(dialog) != FALSE &&
      ::IsWindowVisible(dialog) == FALSE) {
    ::RECT after{};
    ::GetWindowRect(dialog, &after);
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    // A dialog that was moved keeps its place, and so does one whose owner is still enabled.
    if (after.left == before.left && after.top == before.top &&
        (owner == nullptr || ::IsWindowEnabled(owner) == FALSE)) {
      CentreDialog(dialog);
    }
  }
  // Nested calls have popped their own entries by now, so the last one belongs to this message. It
  // must be read before the pop.
  const bool passed_on = data->dispatches.back().passed_on;
  data->dispatches.pop_back();
  // The window's last message: its records go now, so that a later window given the same handle
  // value does not inherit them.
  if (message == WM_NCDESTROY) {
    data->windows.erase(dialog);
    data->modal_runs.erase(dialog);
    return FALSE;
  }
  if (passed_on) {
    return FALSE;
  }
  if (ReturnsDirectly(message)) {
    // For these messages the dialog manager takes the return value itself as the answer, for
    // example the brush for WM_CTLCOLORDLG.
    return static_cast<INT_PTR>(result);
  }
  ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
  // TRUE says the message was handled and that the answer is the one just stored in
  // DWLP_MSGRESULT.
  return TRUE;
}

// F1 with Shift, Ctrl and Alt up, in `dialog` or one of its controls.
bool IsHelpKey(const MSG& msg, HWND dialog) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) {
    return false;
  }
  // The loop fetches messages for the thread's other windows too, and F1 pressed in those is not
  // this dialog's.
  if (msg.hwnd != dialog && ::IsChild(dialog, msg.hwnd) == FALSE) {
    return false;
  }
  // The high bit of GetKeyState tells that a key is down; the low bit is only its toggle state.
  const auto down = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
  return !down(VK_SHIFT) && !down(VK_CONTROL) && !down(VK_MENU);
}

}  // namespace

// A control with a framework procedure gets the message by a direct call, because that procedure
// is kept only in the records and the platform does not know it. Everything else goes to the
// platform with its text converted; for a dialog made here that leads back through DialogProc.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (::IsWindow(window) == FALSE) {
    return 0;
  }
  if (IsChild(window)) {
    if (const FrameworkWindow* framework = FrameworkOf(window)) {
      return CallFramework(framework->proc, window, message, wparam, lparam);
    }
  }
  return PlatformSend(window, message, wparam, lparam);
}

BOOL IsWindow(HWND window) { return window != nullptr && ::IsWindow(window) != FALSE; }

// Like most wrappers below, it checks the handle first, so a null or destroyed window gives an
// empty result instead of reaching the platform.
HWND GetDlgItem(HWND dialog, int id) {
  return platform::IsWindow(dialog) != FALSE ? ::GetDlgItem(dialog, id) : nullptr;
}

int GetDlgCtrlID(HWND window) {
  return platform::IsWindow(window) != FALSE ? ::GetDlgCtrlID(window) : 0;
}

HWND GetParent(HWND window) {
  // Only a child has a parent here; for a top-level window the platform's function could return
  // its owner, so null is given instead.
  return platform::IsWindow(window) != FALSE && IsChild(window) ? ::GetParent(window) : nullptr;
}

BOOL SetWindowText(HWND window, std::string_view text) {
  // A string_view need not end in a NUL, and WM_SETTEXT takes a terminated string.
  const std::string copy(text);
  return static_cast<BOOL>(
      SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  // The buffer then holds a valid empty string even when the window is gone or its procedure
  // ignores the message.
  buffer[0] = '\0';
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH));
}

std::string GetWindowTextString(HWND window) {
  const int length = GetWindowTextLength(window);
  if (length <= 0) {
    return {};
  }
  // A length of 5 makes a 6-byte buffer, the last byte for the NUL; the text is then cut to the
  // bytes really copied.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowText(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  return platform::IsWindow(window) != FALSE ? ::EnableWindow(window, enable) : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  return platform::IsWindow(window) != FALSE ? ::IsWindowEnabled(window) : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  return platform::IsWindow(window) != FALSE ? ::IsWindowVisible(window) : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  return platform::IsWindow(window) != FALSE ? ::ShowWindow(window, command) : FALSE;
}

HWND SetFocus(HWND window) {
  return platform::IsWindow(window) != FALSE ? ::SetFocus(window) : nullptr;
}

HWND GetFocus() { return ::GetFocus(); }

HWND GetActiveWindow() { return ::GetActiveWindow(); }

BOOL IsIconic(HWND window) {
  return platform::IsWindow(window) != FALSE ? ::IsIconic(window) : FALSE;
}

// The framework's RECT is a type of its own, so the fields are converted one by one; `rect` stays
// untouched on failure.
BOOL GetClientRect(HWND window, RECT* rect) {
  ::RECT client{};
  if (rect == nullptr || platform::IsWindow(window) == FALSE ||
      ::GetClientRect(window, &client) == FALSE) {
    return FALSE;
  }
  *rect = RECT{static_cast<LONG>(client.left), static_cast<LONG>(client.top),
               static_cast<LONG>(client.right), static_cast<LONG>(client.bottom)};
  return TRUE;
}

// The style is read from the real window, while procedure and user data come from the framework's
// records. A window without a record, or another index, gives 0.
LONG_PTR GetWindowLongPtr(HWND window, int index) {
  if (platform::IsWindow(window) == FALSE) {
    return 0;
  }
  if (index == GWL_STYLE) {
    // Going through DWORD keeps a style with its top bit set, such as WS_POPUP (0x80000000), from
    // becoming a negative 64-bit value.
    return static_cast<LONG_PTR>(static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)));
  }
  ModelData* data = Data();
  if (data == nullptr) {
    return 0;
  }
  const auto it = data->windows.find(window);
  if (it == data->windows.end()) {
    return 0;
  }
  if (index == GWLP_WNDPROC) {
    return reinterpret_cast<LONG_PTR>(it->second.proc);
  }
  return index == GWLP_USERDATA ? it->second.user_data : 0;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  ModelData* data = Data();
  // Only the two values held in the records can be set; a style change is refused with 0.
  if (platform::IsWindow(window) == FALSE || data == nullptr ||
      (index != GWLP_WNDPROC && index != GWLP_USERDATA)) {
    return 0;
  }
  // Makes an empty record on the first use for a window; the old value is then reported as 0.
  FrameworkWindow& framework = data->windows[window];
  LONG_PTR before = 0;
  if (index == GWLP_WNDPROC) {
    before = reinterpret_cast<LONG_PTR>(framework.proc);
    framework.proc = reinterpret_cast<WNDPROC>(value);
  } else {
    before = framework.user_data;
    framework.user_data = value;
  }
  // A record with neither value left says nothing, so it is removed.
  if (framework.proc == nullptr && framework.user_data == 0) {
    data->windows.erase(window);
  }
  return before;
}

// For a control this runs the platform's own handling at once. For a dialog it only marks the
// message as passed on, and DialogProc does the rest after the framework's procedure has returned.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (platform::IsWindow(window) == FALSE) {
    return 0;
  }
  if (IsChild(window)) {
    return PlatformSend(window, message, wparam, lparam);
  }
  // A dialog's message being dispatched goes back to the dialog manager.
  ModelData* data = Data();
  if (data != nullptr) {
    // Searched from the innermost dispatch outwards, stopping at the first entry for this dialog.
    // Only the message being handled can be marked: WM_CLOSE passed here during WM_COMMAND changes
    // nothing.
    for (auto it = data->dispatches.rbegin(); it != data->dispatches.rend(); ++it) {
      if (it->dialog == window) {
        if (it->message == message) {
          it->passed_on = true;
        }
        break;
      }
    }
  }
  // The dialog manager's real answer is not known yet, so a dialog's procedure gets 0 here.
  return 0;
}

HWND GetWindow(HWND window, UINT command) {
  return platform::IsWindow(window) != FALSE ? ::GetWindow(window, command) : nullptr;
}

HWND GetLastActivePopup(HWND owner) {
  return platform::IsWindow(owner) != FALSE ? ::GetLastActivePopup(owner) : nullptr;
}

HWND CreateDialogIndirectParam(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param,
                               DialogRun run) {
  if (Data() == nullptr) {
    return nullptr;
  }
  const std::vector<std::uint16_t> words = detail::BuildDialogTemplate(tmpl);
  // May stay on the stack, because WM_INITDIALOG arrives before the creating call returns. To the
  // platform even a modal run is a modeless dialog; kModal just enters it in modal_runs, which
  // RunModalLoop watches.
  Creation creation{proc, param, run};
  return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                      platform::IsWindow(owner) != FALSE ? owner : nullptr,
                                      &DialogProc, reinterpret_cast<LPARAM>(&creation));
}

// Takes dialogs and other top-level windows only; controls go with their dialog. The order
// matters: the controls' procedures hear WM_NCDESTROY while their windows still exist, then the
// dialog itself is destroyed.
BOOL DestroyWindow(HWND dialog) {
  ModelData* data = Data();
  if (platform::IsWindow(dialog) == FALSE || IsChild(dialog)) {
    return FALSE;
  }
  // The framework's objects on controls let go first, in creation order;
  // the platform never sends their procedures anything.
  if (data != nullptr) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (const FrameworkWindow* framework = FrameworkOf(child)) {
        CallFramework(framework->proc, child, WM_NCDESTROY, 0, 0);
      }
      // Erased even when there was no procedure, since a record may hold user data alone.
      data->windows.erase(child);
    }
  }
  const BOOL destroyed = ::DestroyWindow(dialog);
  // The dialog procedure has passed WM_NCDESTROY on; should the platform not
  // have sent it there, the framework hears of it here.
  if (data != nullptr) {
    if (const FrameworkWindow* framework = FrameworkOf(dialog)) {
      CallFramework(framework->proc, dialog, WM_NCDESTROY, 0, 0);
    }
    data->windows.erase(dialog);
    data->modal_runs.erase(dialog);
  }
  return destroyed;
}

// Ends a modal run by taking the dialog out of modal_runs before the posted message wakes
// RunModalLoop, which then finds it gone and returns.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (platform::IsWindow(dialog) == FALSE) {
    return FALSE;
  }
  if (ModelData* data = Data()) {
    data->modal_runs.erase(dialog);
  }
  const BOOL ended = ::EndDialog(dialog, result);
  ::PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return ended;
}

// Runs until the dialog leaves modal_runs, is destroyed, the model state goes or the message queue
// ends. It expects a dialog created with kModal; for another it returns at once.
void RunModalLoop(HWND dialog) {
  for (;;) {
    // Fetched anew on each turn, since the message just dispatched may have ended the dialog or
    // the model state.
    ModelData* data = Data();
    if (data == nullptr || platform::IsWindow(dialog) == FALSE ||
        !data->modal_runs.contains(dialog)) {
      return;
    }
    MSG msg{};
    // With no window filter, the thread's other windows keep getting their messages while the
    // dialog runs.
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {
      return;
    }
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      return;
    }
    // F1 becomes an ID_HELP command to the dialog, and the key itself goes no further.
    if (IsHelpKey(msg, dialog)) {
      ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
      continue;
    }
    // TRUE means the message was already handled, keyboard moves between controls included, so
    // dispatching it again would deliver it twice.
    if (::IsDialogMessageW(dialog, &msg) == FALSE) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  return platform::IsWindow(window) != FALSE ? ::GetSystemMenu(window, revert) : nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text) {
  if (menu == nullptr) {
    return FALSE;
  }
  // A separator has no text, so nothing is converted for it.
  if ((flags & MF_SEPARATOR) != 0) {
    return ::AppendMenuW(menu, flags, id, nullptr);
  }
  const std::wstring wide = Cp932ToWide(text);
  return ::AppendMenuW(menu, flags, id, wide.c_str());
}

// A null menu gives -1, the platform's own sign of failure, and not 0, which would mean an empty
// menu.
int GetMenuItemCount(HMENU menu) { return menu != nullptr ? ::GetMenuItemCount(menu) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
  return menu != nullptr ? ::GetMenuItemID(menu, position) : static_cast<UINT>(-1);
}

// The platform's structure is kept inside the `native` bytes, so the build must stop if it does
// not fit.
static_assert(sizeof(::PAINTSTRUCT) <= sizeof(PAINTSTRUCT::native));

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (paint == nullptr || platform::IsWindow(window) == FALSE) {
    return nullptr;
  }
  // The platform fills in its whole structure here and EndPaint reads it back, so the caller must
  // pass the same PAINTSTRUCT, unchanged, to both.
  auto* platform_paint = reinterpret_cast<::PAINTSTRUCT*>(paint->native);
  paint->hdc = ::BeginPaint(window, platform_paint);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr || platform::IsWindow(window) == FALSE) {
    return FALSE;
  }
  return ::EndPaint(window, reinterpret_cast<const ::PAINTSTRUCT*>(paint->native));
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
  const std::wstring wide_text = Cp932ToWide(text);
  const std::wstring wide_caption = Cp932ToWide(caption);
  // An owner that no longer exists is replaced by none, so the message still appears.
  return ::MessageBoxW(platform::IsWindow(owner) != FALSE ? owner : nullptr, wide_text.c_str(),
                       wide_caption.c_str(), type);
}

BOOL MessageBeep(UINT type) { return ::MessageBeep(type); }

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  // LoadIcon may return null, and then nothing is drawn and the result is FALSE.
  return dc != nullptr && icon != nullptr ? ::DrawIcon(dc, x, y, icon) : FALSE;
}

}  // namespace platform
