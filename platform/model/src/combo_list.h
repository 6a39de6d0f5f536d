// A drop-down combo box's list: opening it with the item that matches the
// field, moving its highlight, and closing it with or without that item,
// each with the notifications the platform's combo box sends.
#pragma once

#include <functional>

#include "platform/types.h"

namespace platform::detail {

struct ComboList {
  // Sends a notification (WM_COMMAND from the combo box to its dialog).
  using Notify = std::function<void(HWND combo, WORD code)>;

  // How an open list closes.
  enum class Close {
    kChoose,   // Enter: the highlighted item goes into the field (CBN_SELENDOK)
    kKeep,     // F4, Alt+Up, Alt+Down, the program's CB_SHOWDROPDOWN: the field as it is
    kOutside,  // a click outside the list: the list goes back to the item it opened with
    kRestore,  // Escape: the field and the list as they were before it opened
  };

  // Opens the list: CBN_DROPDOWN, then the first item the field's text
  // begins with (ASCII letters matching without regard to case) is
  // highlighted and goes into the field, wholly selected; none when no item
  // matches or the field is empty. Nothing when it is open.
  static void Open(HWND combo, const Notify& notify);
  // Closes the open list `how`: CBN_SELENDOK (kChoose) or CBN_SELENDCANCEL,
  // the list closed, CBN_CLOSEUP, then CBN_SELCHANGE when kChoose put an
  // item into the field that it did not show, or CBN_EDITCHANGE when
  // kRestore gave the field another text back. Nothing when it is closed.
  static void Shut(HWND combo, Close how, const Notify& notify);
  // Up, Down, Page Up, Page Down without modifiers, open or not: the
  // highlight (the current item) moves, its text goes into the field wholly
  // selected, and CBN_SELCHANGE follows on every press (closed: CBN_SELENDOK
  // before it). From no item, every one of these keys goes to the first.
  // The list shows all its items, so a page is the whole list. False for
  // another key, or when the list is empty.
  static bool MoveKey(HWND combo, UINT key, const Notify& notify);
  // The mouse over item `index` of the open list: it is highlighted (the
  // current item), the field keeps its text, no notification.
  static void Highlight(HWND combo, int index);
  // A click on item `index` (or, with the list closed, the user's choice of
  // it): with the list open CBN_SELENDOK, the list closed and CBN_CLOSEUP
  // first; then the item is current, in the field wholly selected, and
  // CBN_SELCHANGE.
  static void Choose(HWND combo, int index, const Notify& notify);
};

}  // namespace platform::detail
