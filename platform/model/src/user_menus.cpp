// The system menu and an edit's context menu as the user works them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "activation.h"
#include "combo_list.h"
#include "edit_control.h"
#include "model.h"
#include "platform/view.h"
#include "platform/win32.h"
#include "platform/window.h"
#include "text/cp932.h"
#include "user_input.h"
#include "window_classes.h"

namespace platform {

namespace {

using detail::EditControl;
using detail::EnsureActive;
using detail::Focus;
using detail::IsControl;
using detail::IsDialog;
using detail::IsTextControl;
using detail::Model;
using detail::UserEditing;

// Folds ASCII letters alone and leaves other bytes as they are, whatever the locale.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The entry of `menu` whose access key is `key`; nullptr when none.
const MenuItem* AccessKeyEntry(const std::vector<MenuItem>& menu, char key) {
  for (const MenuItem& item : menu) {
    if ((item.flags & MF_SEPARATOR) != 0) {
      continue;
    }
    const std::string& text = item.text;
    // In "Cu&t" the ampersand at 2 makes the byte at 3 the access key, so both 't' and 'T' match.
    // The bound keeps at + 1 inside the text, and an ampersand at the very end therefore marks
    // nothing.
    for (std::size_t at = 0; at + 1 < text.size(); at += text::Cp932CharLength(text, at)) {
      if (text[at] != '&') {
        continue;
      }
      if (text[at + 1] == '&') {
        // Moves to the second ampersand, and the loop's own step then passes it; otherwise that
        // one would be read as marking the character after it.
        ++at;  // "&&" is a literal ampersand
        continue;
      }
      if (Fold(text[at + 1]) == Fold(key)) {
        return &item;
      }
      break;  // an entry has one access key
    }
  }
  return nullptr;
}

}  // namespace

bool UserSystemCommand(HWND dialog, UINT command) {
  if (!IsDialog(dialog) || !dialog->AcceptsInput() || !dialog->HasSystemMenu()) {
    return false;
  }
  // Closing is not looked up in the menu: having a system menu is enough. Another command must be
  // an entry that is neither a separator nor grayed or disabled.
  if (command != SC_CLOSE) {
    const auto& menu = dialog->SystemMenu();
    const auto it = std::find_if(menu.begin(), menu.end(), [&](const MenuItem& item) {
      return item.id == command && (item.flags & MF_SEPARATOR) == 0;
    });
    if (it == menu.end() || (it->flags & (MF_GRAYED | MF_DISABLED)) != 0) {
      return false;
    }
  }
  // The answer to the message is dropped; true means that the command was sent, not that the
  // dialog acted on it.
  SendMessage(dialog, WM_SYSCOMMAND, command, 0);
  return true;
}

bool UserRightClick(HWND window, int x, int y) {
  if (!Model::IsLive(window) || !window->AcceptsInput()) {
    return false;
  }
  // Activation belongs to the dialog, while the message below goes to the window that was clicked.
  HWND dialog = window->Parent() != nullptr ? window->Parent() : window;
  EnsureActive(dialog);
  // Packs x into the low word and y into the high one: (10, 20) gives 0x0014000A. The casts to
  // WORD cut a negative x to 16 bits, so that its sign does not spill into y.
  const auto point = static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(x)) |
                                         (static_cast<DWORD>(static_cast<WORD>(y)) << 16U));
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), point);
  return true;
}
bool UserSystemMenuKey(HWND dialog, char key) {
  if (!IsDialog(dialog) || !dialog->HasSystemMenu()) {
    return false;
  }
  // Points into the dialog's own menu, so the id is read and passed by value before the command
  // can change that menu.
  const MenuItem* entry = AccessKeyEntry(dialog->SystemMenu(), key);
  return entry != nullptr && UserSystemCommand(dialog, entry->id);
}

// Does not ask whether the control accepts input, so the menu of a disabled edit can still be
// read; a window without text gives an empty list.
std::vector<MenuItem> EditMenu(HWND control) {
  if (!IsControl(control) || !Model::IsTextWindow(control)) {
    return {};
  }
  return EditControl::Menu(control);
}

// The position sent is -1, which in Win32 marks a context menu opened from the keyboard rather
// than at a point.
bool UserContextMenu(HWND control) {
  if (!IsTextControl(control) || !Focus(control)) {
    return false;
  }
  // As a right-click does: the edit's WM_CONTEXTMENU shows its own menu.
  SendMessage(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), static_cast<LPARAM>(-1));
  return true;
}

bool UserEditMenuCommand(HWND control, UINT command) {
  if (!IsTextControl(control) || !Focus(control)) {
    return false;
  }
  // Read after the focus has moved, so the command is judged against the control's state at that
  // moment.
  const std::vector<MenuItem> menu = EditControl::Menu(control);
  const auto it = std::find_if(menu.begin(), menu.end(), [&](const MenuItem& item) {
    return item.id == command && (item.flags & MF_SEPARATOR) == 0;
  });
  if (it == menu.end() || (it->flags & (MF_GRAYED | MF_DISABLED)) != 0) {
    return false;
  }
  switch (command) {
    // The entries use the edit messages themselves as ids. True is returned even when the
    // operation changed nothing; UserEditing decides from its result whether a notification is
    // due.
    case EM_UNDO:
      UserEditing(control, [](HWND c) { return EditControl::Undo(c); });
      return true;
    case WM_CUT:
      UserEditing(control, [](HWND c) { return EditControl::Cut(c); });
      return true;
    case WM_COPY:
      // Copying leaves the text as it is, so it goes round UserEditing and notifies nobody.
      EditControl::Copy(control);
      return true;
    case WM_PASTE:
      UserEditing(control, [](HWND c) { return EditControl::Paste(c); });
      return true;
    case WM_CLEAR:
      UserEditing(control, [](HWND c) { return EditControl::Clear(c); });
      return true;
    default:  // EM_SETSEL
      EditControl::SelectAll(control);
      return true;
  }
}

bool UserEditMenuKey(HWND control, char key) {
  if (!IsTextControl(control)) {
    return false;
  }
  // A named copy, because `entry` points into it and must stay valid until its id is read.
  const std::vector<MenuItem> menu = EditControl::Menu(control);
  const MenuItem* entry = AccessKeyEntry(menu, key);
  return entry != nullptr && UserEditMenuCommand(control, entry->id);
}

}  // namespace platform
