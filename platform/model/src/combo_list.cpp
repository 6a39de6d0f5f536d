// The drop-down combo box's list rules, as the platform's combo box has them.
#include "combo_list.h"

#include <algorithm>
#include <optional>
#include <string>

#include "edit_control.h"
#include "model.h"
#include "platform/window.h"

namespace platform::detail {

namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Item `index` becomes the current one and goes into the field, selected.
void Show(HWND combo, int index) {
  // Callers pass a valid index: the lookup below has no range check, so -1 must never get here.
  Model::SetCurSel(combo, index);
  EditControl::EmptyUndo(combo);  // the list writes the field, as WM_SETTEXT does
  const std::string& item = combo->Items()[static_cast<std::size_t>(index)];
  Model::SetTextAndSelection(combo, item, {0, Length(item)});
}

// The item a move key leads to from `current`.
int MoveTarget(int current, int count, UINT key) {
  // Needs count of at least 1, which MoveKey ensures. With 3 items, Down from 2 gives min(3, 2) =
  // 2, so the ends do not wrap.
  if (current < 0) {
    return 0;
  }
  switch (key) {
    case VK_UP:
      return std::max(current - 1, 0);
    case VK_DOWN:
      return std::min(current + 1, count - 1);
    case VK_PRIOR:
      return 0;
    default:  // VK_NEXT
      return count - 1;
  }
}

}  // namespace

void ComboList::Open(HWND combo, const Notify& notify) {
  if (combo->IsDroppedDown()) {
    return;
  }
  notify(combo, CBN_DROPDOWN);
  // The dialog's handler may destroy the combo box during a notification, so it is checked again
  // before each further use.
  if (!Model::IsLive(combo)) {
    return;
  }
  // Saved after CBN_DROPDOWN, so changes its handler makes are kept by Escape, and before Show
  // overwrites the field.
  combo->drop_text_ = combo->Text();
  combo->drop_selection_ = combo->Selection();
  combo->drop_cur_sel_ = combo->CurSel();
  const int match =
      combo->Text().empty() ? CB_ERR : Model::FindItem(combo->Items(), -1, combo->Text(), false);
  if (match >= 0) {
    Show(combo, match);
  } else {
    Model::SetCurSel(combo, -1);
  }
  // May differ from drop_cur_sel_: with items "abc" and "bcd", field "b" and no selection, this is
  // 1 while drop_cur_sel_ stays -1.
  combo->drop_opened_at_ = combo->CurSel();
  Model::SetDroppedDown(combo, true);
}

void ComboList::Shut(HWND combo, Close how, const Notify& notify) {
  if (!combo->IsDroppedDown()) {
    return;
  }
  notify(combo, how == Close::kChoose ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The handler may also have closed the list itself; going on would send CBN_CLOSEUP twice.
  if (!Model::IsLive(combo) || !combo->IsDroppedDown()) {
    return;
  }
  std::optional<WORD> after;
  const int current = combo->CurSel();
  switch (how) {
    case Close::kChoose:
      // They differ after Highlight, which leaves the field alone. After MoveKey they already
      // match, and CBN_SELCHANGE has been sent.
      if (current >= 0 && combo->Text() != combo->Items()[static_cast<std::size_t>(current)]) {
        Show(combo, current);
        after = CBN_SELCHANGE;
      }
      break;
    case Close::kKeep:
      break;
    case Close::kOutside:
      Model::SetCurSel(combo, combo->drop_opened_at_);
      break;
    case Close::kRestore:
      // Compared before the field is overwritten below; afterwards the texts would always be
      // equal.
      if (combo->Text() != combo->drop_text_) {
        after = CBN_EDITCHANGE;
      }
      Model::SetCurSel(combo, combo->drop_cur_sel_);
      EditControl::EmptyUndo(combo);
      Model::SetTextAndSelection(combo, combo->drop_text_, combo->drop_selection_);
      break;
  }
  Model::SetDroppedDown(combo, false);
  notify(combo, CBN_CLOSEUP);
  if (after && Model::IsLive(combo)) {
    notify(combo, *after);
  }
}

bool ComboList::MoveKey(HWND combo, UINT key, const Notify& notify) {
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) {
    return false;
  }
  const int count = static_cast<int>(combo->Items().size());
  if (count == 0) {
    return false;
  }
  const bool open = combo->IsDroppedDown();
  const int next = MoveTarget(combo->CurSel(), count, key);
  // Only a closed list stops here; an open one sends CBN_SELCHANGE again even at its end.
  if (!open && next == combo->CurSel()) {
    return true;  // at the end of the list already
  }
  if (!open) {
    Model::SetFocus(combo, false);
    // Set before CBN_SELENDOK, so its handler reads the new item from CurSel while the field still
    // has the old text.
    Model::SetCurSel(combo, next);
    notify(combo, CBN_SELENDOK);
    if (!Model::IsLive(combo)) {
      return true;
    }
  }
  Show(combo, next);
  notify(combo, CBN_SELCHANGE);
  return true;
}

void ComboList::Highlight(HWND combo, int index) {
  if (combo->IsDroppedDown()) {
    Model::SetCurSel(combo, index);
  }
}

// Does not go through Shut, which would skip CBN_SELCHANGE when the field already shows the item.
void ComboList::Choose(HWND combo, int index, const Notify& notify) {
  if (combo->IsDroppedDown()) {
    Model::SetCurSel(combo, index);
    notify(combo, CBN_SELENDOK);
    if (!Model::IsLive(combo)) {
      return;
    }
    // Marked closed before CBN_CLOSEUP, so a Shut call from its handler does nothing.
    Model::SetDroppedDown(combo, false);
    notify(combo, CBN_CLOSEUP);
    if (!Model::IsLive(combo)) {
      return;
    }
  }
  Model::SetFocus(combo, false);
  Show(combo, index);
  notify(combo, CBN_SELCHANGE);
}

}  // namespace platform::detail
