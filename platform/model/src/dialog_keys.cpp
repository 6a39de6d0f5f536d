// A key press in a dialog: the focused control's own keys and the dialog
// manager's keyboard handling.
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

using detail::ComboList;
using detail::EditControl;
using detail::EnsureActive;
using detail::IsButton;
using detail::IsDialog;
using detail::IsEditableText;
using detail::Model;
using detail::Notify;
using detail::UserEditing;

// Shift+F10 or the Menu key: a context menu asked for from the keyboard.
bool AsksForContextMenu(UINT key, unsigned modifiers) {
  return (key == VK_APPS && modifiers == 0) || (key == VK_F10 && modifiers == kModShift);
}

bool MovesCaret(UINT key) {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
}

// Left, Right, Home, End in an edit or combo field; Shift extends the
// selection, Ctrl moves Left and Right by words.
void MoveCaret(HWND control, UINT key, bool extend, bool by_word = false) {
  const std::string& text = control->Text();
  const TextSelection sel = control->Selection();
  const auto caret = static_cast<std::size_t>(sel.end);
  std::size_t to = caret;
  switch (key) {
    case VK_LEFT:
      to = by_word ? static_cast<std::size_t>(EditControl::WordLeft(text, sel.end))
                   : text::Cp932PreviousCharStart(text, caret);
      break;
    case VK_RIGHT:
      to = by_word ? static_cast<std::size_t>(EditControl::WordRight(text, sel.end))
                   : caret + text::Cp932CharLength(text, caret);
      break;
    case VK_HOME:
      to = 0;
      break;
    default:
      to = text.size();
      break;
  }
  const int end = static_cast<int>(to);
  Model::SetSelection(control, extend ? TextSelection{sel.start, end} : TextSelection{end, end});
}

// Enter in a dialog: the focused push button, else the default button's
// command, else IDOK.
bool PressEnter(HWND dialog, HWND focus) {
  if (focus != nullptr && focus->Kind() == WindowKind::kPushButton) {
    detail::WindowClasses::NotifyParent(focus, BN_CLICKED);
    return true;
  }
  const auto def = static_cast<UINT_PTR>(SendMessage(dialog, DM_GETDEFID));
  if (HIWORD(def) == DC_HASDEFID) {
    const int id = LOWORD(def);
    HWND button = dialog->FindChild(id);
    if (button != nullptr && !button->IsEnabled()) {
      return false;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
    return true;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDOK), BN_CLICKED),
              reinterpret_cast<LPARAM>(dialog->FindChild(IDOK)));
  return true;
}

// The keys a focused combo box takes for itself: -1 when it leaves the key
// to the dialog, else 0 / 1 for refused / taken. While its list is open,
// Enter and Escape are the list's, never the dialog's.
int ComboKey(HWND combo, UINT key, unsigned modifiers) {
  const bool alt = (modifiers & kModAlt) != 0;
  const bool open = combo->IsDroppedDown();
  if (modifiers == 0 && open && (key == VK_RETURN || key == VK_ESCAPE)) {
    ComboList::Shut(
        combo, key == VK_RETURN ? ComboList::Close::kChoose : ComboList::Close::kRestore, Notify);
    return 1;
  }
  if ((modifiers == 0 && key == VK_F4) ||
      (alt && (modifiers & ~kModAlt) == 0 && (key == VK_DOWN || key == VK_UP))) {
    if (open) {
      ComboList::Shut(combo, ComboList::Close::kKeep, Notify);
    } else {
      ComboList::Open(combo, Notify);
    }
    return 1;
  }
  if (key == VK_TAB && open) {
    ComboList::Shut(combo, ComboList::Close::kKeep, Notify);
    return -1;  // the focus moves on
  }
  if (modifiers == 0 && (key == VK_DOWN || key == VK_UP || key == VK_PRIOR || key == VK_NEXT)) {
    return ComboList::MoveKey(combo, key, Notify) ? 1 : 0;
  }
  return -1;
}

// The editing and clipboard keys of a focused edit or combo field; -1 when
// the key is not one of them, else 0 / 1 for refused / taken.
int EditKey(HWND focus, UINT key, unsigned modifiers) {
  const bool ctrl = modifiers == kModControl;
  const bool shift = modifiers == kModShift;
  if (ctrl && key == 'A') {
    EditControl::SelectAll(focus);
    return 1;
  }
  if ((ctrl && key == 'C') || (ctrl && key == VK_INSERT)) {
    EditControl::Copy(focus);
    return 1;
  }
  if ((ctrl && key == 'X') || (shift && key == VK_DELETE)) {
    return UserEditing(focus, [](HWND c) { return EditControl::Cut(c); }) ? 1 : 0;
  }
  if ((ctrl && key == 'V') || (shift && key == VK_INSERT)) {
    return UserEditing(focus, [](HWND c) { return EditControl::Paste(c); }) ? 1 : 0;
  }
  if (ctrl && key == 'Z') {
    return EditControl::IsWritable(focus) &&
                   UserEditing(focus, [](HWND c) { return EditControl::Undo(c); })
               ? 1
               : 0;
  }
  if ((modifiers & kModControl) != 0 && (modifiers & kModAlt) == 0 && MovesCaret(key)) {
    MoveCaret(focus, key, (modifiers & kModShift) != 0, true);
    return 1;
  }
  return -1;
}

// Where an arrow key moves the focus from `from`, a push button or a check
// box: the next (or previous) visible, enabled control of its group, passing
// over static controls. A group starts at a control with WS_GROUP and runs up
// to the next one, round the end of the template order; nullptr when the
// group has no other such control.
HWND NextGroupItem(HWND dialog, HWND from, bool previous) {
  const std::vector<HWND>& children = dialog->Children();
  const int count = static_cast<int>(children.size());
  const auto it = std::find(children.begin(), children.end(), from);
  if (it == children.end()) {
    return nullptr;
  }
  const int at = static_cast<int>(it - children.begin());
  int start = at;
  for (int n = 0; n < count && (children[static_cast<std::size_t>(start)]->Style() & WS_GROUP) == 0;
       ++n) {
    start = (start - 1 + count) % count;
  }
  std::vector<HWND> group;
  for (int n = 0; n < count; ++n) {
    HWND member = children[static_cast<std::size_t>((start + n) % count)];
    if (n > 0 && (member->Style() & WS_GROUP) != 0) {
      break;
    }
    group.push_back(member);
  }
  const int size = static_cast<int>(group.size());
  const int here = static_cast<int>(std::find(group.begin(), group.end(), from) - group.begin());
  for (int n = 1; n < size; ++n) {
    HWND candidate = group[static_cast<std::size_t>((here + (previous ? size - n : n)) % size)];
    const bool is_static = candidate->Kind() == WindowKind::kStaticText ||
                           candidate->Kind() == WindowKind::kStaticIcon;
    if (!is_static && candidate->IsVisible() && candidate->IsEnabled()) {
      return candidate;
    }
  }
  return nullptr;
}

}  // namespace

bool UserPressKey(HWND dialog, UINT key, unsigned modifiers) {
  if (!IsDialog(dialog) || !dialog->AcceptsInput()) {
    return false;
  }
  const bool shift = (modifiers & kModShift) != 0;
  const bool control_key = (modifiers & kModControl) != 0;
  const bool alt = (modifiers & kModAlt) != 0;
  EnsureActive(dialog);
  HWND focus = dialog->Focus();

  if (AsksForContextMenu(key, modifiers)) {
    // WM_CONTEXTMENU from the keyboard to the focus: an edit or combo field
    // shows its own menu, anything else leaves it to the dialog.
    SendMessage(focus != nullptr ? focus : dialog, WM_CONTEXTMENU,
                reinterpret_cast<WPARAM>(focus != nullptr ? focus : dialog),
                static_cast<LPARAM>(-1));
    return true;
  }
  if (key == VK_SPACE && modifiers == kModAlt) {
    if (!dialog->HasSystemMenu()) {
      return false;
    }
    SendMessage(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    return true;
  }
  if (key == VK_F4 && alt && !shift && !control_key) {
    if (!dialog->HasSystemMenu()) {
      return false;
    }
    SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  if (focus != nullptr && focus->Kind() == WindowKind::kComboBox) {
    const int taken = ComboKey(focus, key, modifiers);
    if (taken >= 0) {
      return taken == 1;
    }
  }
  if (focus != nullptr && Model::IsTextWindow(focus)) {
    const int taken = EditKey(focus, key, modifiers);
    if (taken >= 0) {
      return taken == 1;
    }
  }
  if (focus != nullptr && Model::IsTextWindow(focus) && !control_key && !alt) {
    if (key == VK_BACK || key == VK_DELETE) {
      if (IsEditableText(focus)) {
        if (key == VK_DELETE) {
          UserEditing(focus, [](HWND c) { return EditControl::Delete(c, true); });
        } else {
          UserEditing(focus, [](HWND c) { return EditControl::Delete(c, false); });
        }
      }
      return true;
    }
    if (MovesCaret(key)) {
      MoveCaret(focus, key, shift);
      return true;
    }
    // The model's edits are one-line: they take Up and Down as Left and Right.
    if ((key == VK_UP || key == VK_DOWN) && focus->Kind() == WindowKind::kEdit &&
        (modifiers & ~kModShift) == 0) {
      MoveCaret(focus, key == VK_UP ? VK_LEFT : VK_RIGHT, shift);
      return true;
    }
  }
  switch (key) {
    case VK_TAB: {
      if (control_key || alt) {
        return false;
      }
      HWND next = Model::NextTabItem(dialog, focus, shift);
      return next != nullptr && Model::SetFocus(next, true);
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      // Edits and combo boxes keep their arrows (above); from a button they
      // move the focus within its group.
      if (modifiers != 0 || focus == nullptr || !IsButton(focus)) {
        return false;
      }
      HWND next = NextGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
      return next != nullptr && Model::SetFocus(next, true);
    }
    case VK_RETURN:
      return modifiers == 0 && PressEnter(dialog, focus);
    case VK_ESCAPE:
      if (modifiers != 0) {
        return false;
      }
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                  reinterpret_cast<LPARAM>(dialog->FindChild(IDCANCEL)));
      return true;
    case VK_SPACE:
      if (modifiers != 0 || focus == nullptr || !IsButton(focus)) {
        return false;
      }
      detail::WindowClasses::ClickButton(focus);
      return true;
    case VK_F1:
      if (modifiers != 0) {
        return false;
      }
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), CN_COMMAND), 0);
      return true;
    default:
      return false;
  }
}

}  // namespace platform
