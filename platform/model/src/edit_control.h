// The edit control's editing rules, for an edit and for a combo box's field:
// replacing the selection with the one-level undo, cut, copy, paste, clear,
// the word moves and the word a double click selects, the width limit of a
// field that does not scroll, and the context menu's entries. The changes
// tell the observers; the caller sends the notification (ChangeCode), which
// comes last.
#pragma once

#include <string_view>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace platform::detail {

struct EditControl {
  // EN_CHANGE for an edit, CBN_EDITCHANGE for a combo box's field.
  static WORD ChangeCode(const Window* control);
  // Whether the user may change the text (not ES_READONLY).
  static bool IsWritable(const Window* control);
  // A field that does not scroll (an edit without ES_AUTOHSCROLL, a combo box
  // without CBS_AUTOHSCROLL) takes no more text than its width shows.
  static bool LimitedToWidth(const Window* control);
  // The text the control would hold with its selection replaced by `text`.
  static std::string Replaced(const Window* control, std::string_view text);
  // Whether `text` may become the control's text (the width limit).
  static bool Takes(HWND control, std::string_view text);

  // Replaces the selection with `text`, the caret after it, and records the
  // change for undo; false (nothing changed) when nothing was selected and
  // `text` is empty. The operations below take `by_user` on to it: the
  // user's change of a combo box's field moves its list's selection
  // (Model::UserEdit), the program's message leaves it.
  static bool Replace(HWND control, std::string_view text, bool by_user = true);
  // Backspace (forward false) or Delete: the selection, else the character
  // before or after the caret; false when there is nothing to delete.
  static bool Delete(HWND control, bool forward);
  // WM_UNDO: puts back what the last change deleted, over what it inserted,
  // and selects it; that is itself a change, so undoing again redoes. False
  // when there is nothing to undo.
  static bool Undo(HWND control, bool by_user = true);
  // Forgets the change to undo (WM_SETTEXT and the program's writes).
  static void EmptyUndo(HWND control);
  // WM_COPY: the selection to the clipboard; false when nothing is selected.
  static bool Copy(HWND control);
  // WM_CUT: copy, then delete the selection; false when nothing is selected.
  static bool Cut(HWND control, bool by_user = true);
  // WM_CLEAR: deletes the selection; false when nothing is selected.
  static bool Clear(HWND control, bool by_user = true);
  // WM_PASTE: the clipboard's first line over the selection (ES_NUMBER does
  // not filter it; a field that does not scroll takes what fits of it);
  // false when the clipboard holds no text or nothing changed.
  static bool Paste(HWND control, bool by_user = true);
  // Selects the whole text.
  static void SelectAll(HWND control);

  // Ctrl+Left / Ctrl+Right: the start of the word before / after byte `at`.
  static int WordLeft(std::string_view text, int at);
  static int WordRight(std::string_view text, int at);
  // The word a double click on the character at byte `at` selects: the
  // word with the blanks after it.
  static TextSelection WordAt(std::string_view text, int at);

  // The context menu with each entry's enabling, as the control shows it
  // now; the entries' commands are EM_UNDO, WM_CUT, WM_COPY, WM_PASTE,
  // WM_CLEAR and EM_SETSEL (select all), as the platform's menu has them.
  static std::vector<MenuItem> Menu(const Window* control);
};

}  // namespace platform::detail
