// The Win32-shaped functions on the model's windows.
#include "platform/win32.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "activation.h"
#include "model.h"
#include "platform/observer.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "window_classes.h"

namespace platform {

// The common way in for messages: the text functions, the dialog functions and the user actions
// send through it.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return detail::WindowClasses::Send(window, message, wparam, lparam);
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  if (!detail::Model::IsLive(window)) {
    return 0;
  }
  return detail::Model::GetLongPtr(window, index);
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  if (!detail::Model::IsLive(window)) {
    return 0;
  }
  return detail::Model::SetLongPtr(window, index, value);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Goes to the class behaviour and not through Send, so a window procedure can pass on here the
  // messages it does not handle itself.
  return detail::WindowClasses::ClassProc(window, message, wparam, lparam);
}

HWND GetWindow(HWND window, UINT command) {
  if (!detail::Model::IsLive(window)) {
    return nullptr;
  }
  switch (command) {
    case GW_CHILD:
      return window->Children().empty() ? nullptr : window->Children().front();
    // Finds the window's place among its parent's children and takes the next, so GW_CHILD
    // followed by repeated GW_HWNDNEXT walks a dialog's controls in order. The last control, and a
    // window without a parent, give nullptr.
    case GW_HWNDNEXT: {
      HWND parent = window->Parent();
      if (parent == nullptr) {
        return nullptr;
      }
      const std::vector<HWND>& siblings = parent->Children();
      const auto it = std::find(siblings.begin(), siblings.end(), window);
      return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    }
    case GW_OWNER:
      return window->Owner();
    default:
      return nullptr;
  }
}

HWND GetLastActivePopup(HWND owner) {
  if (!detail::Model::IsLive(owner)) {
    return nullptr;
  }
  return detail::Model::LastActivePopup(owner);
}

HWND CreateDialogIndirectParam(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param,
                               DialogRun run) {
  using detail::Model;
  // An owner that is no longer live counts as no owner.
  HWND dialog = Model::CreateDialogWindow(tmpl, detail::Model::IsLive(owner) ? owner : nullptr);
  if (dialog == nullptr) {
    return nullptr;
  }
  // The order matters: the procedure and its parameter must be in place before the observers or
  // WM_INITDIALOG reach the dialog, and the observers know the dialog before its initialisation
  // starts changing it.
  Model::Prepare(dialog, proc, param, run == DialogRun::kModal);
  detail::ForEachObserver([&](ViewObserver& o) { o.OnDialogCreated(dialog); });
  const LRESULT set_focus = SendMessage(dialog, WM_INITDIALOG, 0, param);
  // By the Win32 convention a nonzero answer leaves the focus to the dialog manager, which gives
  // it to the first tab stop with its text selected; zero means the procedure has seen to it. The
  // dialog may also have been destroyed while handling the message.
  if (set_focus != 0 && Model::IsLive(dialog)) {
    if (HWND first = Model::NextTabItem(dialog, nullptr, false)) {
      Model::SetFocus(first, true);
    }
  }
  return dialog;
}

BOOL DestroyWindow(HWND dialog) {
  using detail::Model;
  if (!Model::IsLive(dialog) || dialog->Kind() != WindowKind::kDialog) {
    return FALSE;
  }
  // Told first, while the dialog and its controls can still be read.
  detail::ForEachObserver([&](ViewObserver& o) { o.OnDialogDestroyed(dialog); });
  // The last message each window gets: its procedure lets go of it.
  const std::vector<HWND> children = dialog->Children();
  // Runs over a copy of the list and tests each control again, as a procedure called here may
  // destroy windows. The controls get their last message before the dialog does.
  for (HWND child : children) {
    if (Model::IsLive(child)) {
      SendMessage(child, WM_NCDESTROY);
    }
  }
  if (Model::IsLive(dialog)) {
    SendMessage(dialog, WM_NCDESTROY);
  }
  Model::FreeDialogWindow(dialog);
  return TRUE;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (!detail::Model::IsLive(dialog) || dialog->Kind() != WindowKind::kDialog) {
    return FALSE;
  }
  // The run is ended before the observers hear the result. Freeing the dialog is not done here but
  // in DestroyWindow.
  detail::Model::EndModalRun(dialog);
  detail::ForEachObserver([&](ViewObserver& o) { o.OnDialogEnded(dialog, result); });
  return TRUE;
}

// Waiting is the host's work; without one nothing could ever end the dialog, so this throws
// instead of returning.
void RunModalLoop(HWND dialog) {
  ModalHost* host = GetModalHost();
  if (host == nullptr) {
    throw std::logic_error("a modal dialog needs a modal host, and none is installed");
  }
  host->RunModal(dialog);
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (!detail::Model::IsLive(window) || !window->HasSystemMenu()) {
    return nullptr;
  }
  // Reverting returns no handle, as in Win32; a caller who wants the restored menu asks again with
  // FALSE.
  if (revert != FALSE) {
    detail::Model::RevertSystemMenu(window);
    return nullptr;
  }
  // A system menu belongs to its window: its handle is the window's.
  return reinterpret_cast<HMENU>(window);
}

namespace {

// Turns a menu handle back into its window. The pointer is looked up among the live windows before
// use, so a handle kept beyond its window's life gives nullptr.
HWND MenuWindow(HMENU menu) {
  HWND window = reinterpret_cast<HWND>(menu);
  return detail::Model::IsLive(window) ? window : nullptr;
}

}  // namespace

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text) {
  HWND window = MenuWindow(menu);
  if (window == nullptr) {
    return FALSE;
  }
  // A separator is stored with id 0 and no text whatever the caller passed, but it takes up a
  // position like other entries.
  const bool separator = (flags & MF_SEPARATOR) != 0;
  detail::Model::AppendMenuItem(window, {flags, separator ? 0U : static_cast<UINT>(id),
                                         separator ? std::string() : std::string(text)});
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  HWND window = MenuWindow(menu);
  return window != nullptr ? static_cast<int>(window->SystemMenu().size()) : -1;
}

// With an entry, a separator and another entry, position 1 gives 0 and position 3 gives the
// failure value, -1 as a UINT.
UINT GetMenuItemID(HMENU menu, int position) {
  HWND window = MenuWindow(menu);
  if (window == nullptr || position < 0 ||
      position >= static_cast<int>(window->SystemMenu().size())) {
    return static_cast<UINT>(-1);
  }
  return window->SystemMenu()[static_cast<std::size_t>(position)].id;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  HDC dc = detail::Model::IsLive(window) ? detail::Model::BeginPaint(window) : nullptr;
  // Filled in on failure too, so that the matching EndPaint sees the null context and returns
  // FALSE.
  if (paint != nullptr) {
    paint->hdc = dc;
  }
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!detail::Model::IsLive(window) || paint == nullptr || paint->hdc == nullptr) {
    return FALSE;
  }
  return detail::Model::EndPaint(window, paint->hdc) ? TRUE : FALSE;
}

BOOL IsWindow(HWND window) { return detail::Model::IsLive(window) ? TRUE : FALSE; }

HWND GetDlgItem(HWND dialog, int id) {
  return detail::Model::IsLive(dialog) ? dialog->FindChild(id) : nullptr;
}

int GetDlgCtrlID(HWND window) { return detail::Model::IsLive(window) ? window->Id() : 0; }

HWND GetParent(HWND window) {
  if (!detail::Model::IsLive(window)) {
    return nullptr;
  }
  // A control gives its dialog, and a dialog gives its owner, which may be nullptr.
  return window->Parent() != nullptr ? window->Parent() : window->Owner();
}

BOOL SetWindowText(HWND window, std::string_view text) {
  // The message carries a C string and a string_view need not end in a NUL; the copy supplies one
  // and lives until the message has been handled.
  const std::string copy(text);
  return static_cast<BOOL>(
      SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int GetWindowText(HWND window, char* buffer, int size) {
  // Refused before the cast to WPARAM, which would turn a negative size into a huge one.
  if (size <= 0) {
    return 0;
  }
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH));
}

std::string GetWindowTextString(HWND window) {
  // One byte more than the length, for the terminator: "abc" needs a buffer of 4, the call returns
  // 3, and the resize drops the NUL.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  const int count = GetWindowText(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(count));
  return text;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  if (!detail::Model::IsLive(window)) {
    return FALSE;
  }
  // Read before the change, because the result tells the former state: TRUE when the window was
  // disabled.
  const BOOL was_disabled = window->IsEnabled() ? FALSE : TRUE;
  detail::Model::SetEnabled(window, enable != FALSE);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND window) {
  return detail::Model::IsLive(window) && window->IsEnabled() ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  if (!detail::Model::IsLive(window)) {
    return FALSE;
  }
  // A control counts as visible when its dialog is visible too. The walk follows parents and not
  // owners, so a hidden owner does not matter.
  for (HWND w = window; w != nullptr; w = w->Parent()) {
    if (!w->IsVisible()) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  if (!detail::Model::IsLive(window)) {
    return FALSE;
  }
  const BOOL was_visible = window->IsVisible() ? TRUE : FALSE;
  // Every command but SW_HIDE shows the window; the result is the window's own former flag,
  // without regard to its parent.
  detail::Model::SetVisible(window, command != SW_HIDE);
  return was_visible;
}

HWND SetFocus(HWND window) {
  if (!detail::Model::IsLive(window)) {
    return nullptr;
  }
  HWND dialog = window->Parent() != nullptr ? window->Parent() : window;
  HWND previous = dialog->Focus();
  // Focusing the dialog itself takes the focus from its controls. nullptr is returned both on
  // failure and when no control had the focus.
  if (window == dialog) {
    if (!dialog->IsEnabled()) {
      return nullptr;
    }
    detail::Model::ClearFocus(dialog);
    return previous;
  }
  if (dialog->IsInactive() && !detail::Activation::Activate(dialog, true)) {
    return nullptr;  // the focus goes to a window the window system activates
  }
  return detail::Model::SetFocus(window, false) ? previous : nullptr;
}

HWND GetFocus() {
  // The focus is kept per dialog, so the question is put to the active one; the focus held in
  // other dialogs is not reported.
  HWND active = detail::Model::ActiveWindow();
  return active != nullptr ? active->Focus() : nullptr;
}

HWND GetActiveWindow() { return detail::Model::ActiveWindow(); }

BOOL IsIconic(HWND window) {
  return detail::Model::IsLive(window) && window->IsIconic() ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!detail::Model::IsLive(window) || rect == nullptr) {
    return FALSE;
  }
  *rect = window->ClientRect();
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    default:
      return 0;
  }
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  if (dc == nullptr) {
    return FALSE;
  }
  // Drawing adds to the painting's record instead of producing pixels.
  dc->Record().icons.push_back({x, y, icon});
  return TRUE;
}

BOOL MessageBeep(UINT type) {
  GetDesktop().Beep(type);
  return TRUE;
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
  // Looked up before anything changes, so that the exception leaves the owner enabled and the
  // observers untold.
  ModalHost* host = GetModalHost();
  if (host == nullptr) {
    throw std::logic_error("a message box needs a modal host, and none is installed");
  }
  // Keeps its own copies of the strings, since the caller's views need not last while the box is
  // open.
  const MessageBoxInfo box{detail::Model::IsLive(owner) ? owner : nullptr, std::string(text),
                           std::string(caption), type};
  // The owner takes no input while the box is open; it is enabled again on
  // every way out.
  struct OwnerDisabled {
    HWND owner;
    // True when this call is the one that disables the owner. An owner already disabled, say by an
    // outer message box, stays disabled when this box closes.
    bool disabled;
    ~OwnerDisabled() {
      // The owner may be destroyed while the box is open, so it is looked up before it is enabled.
      if (disabled && detail::Model::IsLive(owner)) {
        detail::Model::SetEnabled(owner, true);
      }
    }
  } guard{box.owner, box.owner != nullptr && box.owner->IsEnabled()};
  if (guard.disabled) {
    detail::Model::SetEnabled(box.owner, false);
  }
  detail::ForEachObserver([&](ViewObserver& o) { o.OnMessageBoxOpened(box); });
  const int result = host->ShowMessageBox(box.owner, box.text, box.caption, box.type);
  // Told while the owner is still disabled: the guard enables it on leaving the function, after
  // this. If the host throws, this is skipped but the guard still runs.
  detail::ForEachObserver([&](ViewObserver& o) { o.OnMessageBoxClosed(box, result); });
  return result;
}

}  // namespace platform
