// The user actions on the dialog's controls with the mouse and typed text,
// the window system's activation, and what the view reports.
#include "platform/view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "activation.h"
#include "combo_list.h"
#include "edit_control.h"
#include "model.h"
#include "platform/win32.h"
#include "platform/window.h"
#include "text/cp932.h"
#include "user_input.h"
#include "window_classes.h"

namespace platform {

using detail::ComboList;
using detail::EditControl;
using detail::Focus;
using detail::IsButton;
using detail::IsControl;
using detail::IsDialog;
using detail::IsEditableText;
using detail::IsTextControl;
using detail::Model;
using detail::Notify;

// ---- User actions ----------------------------------------------------------

bool UserTypeChar(HWND control, std::string_view character) {
  if (!IsControl(control) || !control->AcceptsInput() || !IsEditableText(control)) {
    return false;
  }
  // Exactly one whole character is taken: a single byte, or a lead byte with its trail byte. A
  // longer string or a lone lead byte is refused.
  if (character.empty() || text::Cp932CharLength(character, 0) != character.size()) {
    return false;
  }
  // Unsigned, since where char is signed a byte such as 0xB1 would be negative and pass for a
  // control character below 0x20.
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1 && (first < 0x20 || first == 0x7F)) {
    return false;  // control characters are keys, not text
  }
  // The digit rule looks at edits alone, not at combo fields, and a two-byte digit is refused like
  // a letter.
  const bool refused_digit = control->Kind() == WindowKind::kEdit &&
                             (control->Style() & ES_NUMBER) != 0 &&
                             !(character.size() == 1 && first >= '0' && first <= '9');
  // Tested on the text as it would become, before the focus moves or anything is changed: a
  // refused character beeps and leaves the dialog as it was.
  if (refused_digit || !EditControl::Takes(control, EditControl::Replaced(control, character))) {
    MessageBeep(MB_OK);
    return false;
  }
  if (!Focus(control)) {
    return false;
  }
  EditControl::Replace(control, character);
  // Sent last, so that the parent's procedure finds the new text when it reads the control.
  detail::WindowClasses::NotifyParent(control, EditControl::ChangeCode(control));
  return true;
}

bool UserReplaceText(HWND control, std::string_view text) {
  // Focus stands at the end of the condition because it acts: a text refused for a NUL byte must
  // not move the focus.
  if (!IsControl(control) || !control->AcceptsInput() || !IsEditableText(control) ||
      text.find('\0') != std::string_view::npos || !Focus(control)) {
    return false;
  }
  // As a paste over the whole text: a change to undo.
  Model::SetSelection(control, {0, static_cast<int>(control->Text().size())});
  if (!EditControl::Replace(control, text)) {
    Model::UserEdit(control, text, true);  // nothing to replace: still the user's edit
  }
  detail::WindowClasses::NotifyParent(control, EditControl::ChangeCode(control));
  return true;
}

bool UserSetSelection(HWND control, int start, int end) {
  if (!IsControl(control) || !control->AcceptsInput() || !Model::IsTextWindow(control) ||
      !Focus(control)) {
    return false;
  }
  const int length = static_cast<int>(control->Text().size());
  // A negative end means the end of the text. With 5 bytes of text, (2, -1) selects from 2 to 5
  // and (-4, 99) from 0 to 5.
  const int to = end < 0 ? length : std::min(end, length);
  Model::SetSelection(control, {std::clamp(start, 0, length), to});
  return true;
}

bool UserChooseItem(HWND combo, int index) {
  if (!IsControl(combo) || combo->Kind() != WindowKind::kComboBox || !combo->AcceptsInput() ||
      index < 0 || index >= static_cast<int>(combo->Items().size())) {
    return false;
  }
  // Notify is handed over as a callback, so the list code decides which codes are sent and when.
  ComboList::Choose(combo, index, Notify);
  return true;
}

bool UserHighlightItem(HWND combo, int index) {
  // Needs an open list, unlike UserChooseItem, which accepts an index with the list closed.
  if (!IsControl(combo) || combo->Kind() != WindowKind::kComboBox || !combo->AcceptsInput() ||
      !combo->IsDroppedDown() || index < 0 || index >= static_cast<int>(combo->Items().size())) {
    return false;
  }
  ComboList::Highlight(combo, index);
  return true;
}

bool UserShowDropDown(HWND combo, bool open) {
  if (!IsControl(combo) || combo->Kind() != WindowKind::kComboBox || !combo->AcceptsInput() ||
      !Focus(combo)) {
    return false;
  }
  if (open) {
    ComboList::Open(combo, Notify);
  } else {
    ComboList::Shut(combo, ComboList::Close::kOutside, Notify);
  }
  return true;
}

bool UserClick(HWND control) {
  if (!IsControl(control) || !control->AcceptsInput()) {
    return false;
  }
  // A text field has no click of its own: it takes the focus and a caret instead, and no button
  // code is run.
  if (Model::IsTextWindow(control)) {
    return UserFocus(control);
  }
  if (!IsButton(control) || !Focus(control)) {
    return false;
  }
  detail::WindowClasses::ClickButton(control);
  return true;
}

// The press, move and release work together through the dialog's held button. The press records it
// without moving the focus, moves change its pushed look, and the release clears both before it
// clicks.
bool UserButtonDown(HWND button) {
  if (!IsControl(button) || !button->AcceptsInput() || !IsButton(button)) {
    return false;
  }
  HWND dialog = button->Parent();
  HWND held = dialog->HeldButton();
  // A dialog holds one button at a time, so an earlier one must lose its pushed look here; its own
  // release will be refused from now on.
  if (held != nullptr && held != button) {
    Model::SetPushed(held, false);
  }
  Model::SetHeldButton(dialog, button);
  Model::SetPushed(button, true);
  return true;
}

bool UserButtonMove(HWND button, bool inside) {
  if (!IsControl(button) || button->Parent()->HeldButton() != button) {
    return false;
  }
  // Leaving the button raises it but keeps it held, so coming back pushes it again.
  Model::SetPushed(button, inside);
  return true;
}

bool UserButtonUp(HWND button, bool inside) {
  if (!IsControl(button) || button->Parent()->HeldButton() != button) {
    return false;
  }
  // The hold and the look are cleared before the click, whose handling may destroy the dialog and
  // the button with it.
  Model::SetHeldButton(button->Parent(), nullptr);
  Model::SetPushed(button, false);
  // Released outside, the button is not clicked and the result is false, though the hold has
  // ended.
  return inside && UserClick(button);
}

bool UserDoubleClick(HWND control, int byte) {
  if (!IsTextControl(control) || !Focus(control)) {
    return false;
  }
  const std::string& text = control->Text();
  // The byte offset is clamped into the text first, so a click past the end asks for the word at
  // the end.
  Model::SetSelection(
      control, EditControl::WordAt(text, std::clamp(byte, 0, static_cast<int>(text.size()))));
  return true;
}

bool UserFocus(HWND control, int caret) {
  if (!IsControl(control) || !control->AcceptsInput() ||
      (!Model::IsTextWindow(control) && !IsButton(control)) || !Focus(control)) {
    return false;
  }
  if (Model::IsTextWindow(control)) {
    const int length = static_cast<int>(control->Text().size());
    // A negative caret goes to the end of the text, and one beyond it is cut to the end; start and
    // end are equal, so nothing stays selected.
    const int at = caret < 0 ? length : std::min(caret, length);
    Model::SetSelection(control, {at, at});
  }
  return true;
}

bool UserActivate(HWND dialog, bool active) {
  return IsDialog(dialog) && detail::Activation::Activate(dialog, active);
}

HWND UserKeyArrives(HWND dialog) {
  if (!IsDialog(dialog)) {
    return nullptr;
  }
  detail::EnsureActive(dialog);
  // Checked again, because the dialog may not have outlived its activation. nullptr also comes
  // back when no control has the focus.
  return Model::IsLive(dialog) ? dialog->Focus() : nullptr;
}

// ---- What the view reports -------------------------------------------------

void ViewSetIconic(HWND dialog, bool iconic) {
  if (IsDialog(dialog)) {
    detail::Activation::SetIconic(dialog, iconic);
  }
}

void ViewSetClientSize(HWND dialog, int width, int height) {
  if (IsDialog(dialog)) {
    Model::SetClientSize(dialog, width, height);
  }
}

PaintRecord ViewPaint(HWND dialog) {
  if (!IsDialog(dialog)) {
    return {};
  }
  // Emptied first, so that a procedure which paints nothing yields an empty record and not the one
  // of the previous painting.
  Model::ClearLastPaint(dialog);
  SendMessage(dialog, WM_PAINT);
  // Handling the message may have destroyed the dialog, so its record is read only while it is
  // live.
  return Model::IsLive(dialog) ? dialog->LastPaint() : PaintRecord{};
}

HICON ViewQueryDragIcon(HWND dialog) {
  if (!IsDialog(dialog)) {
    return nullptr;
  }
  return reinterpret_cast<HICON>(SendMessage(dialog, WM_QUERYDRAGICON));
}

}  // namespace platform
