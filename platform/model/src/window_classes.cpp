// The windows' own class behaviour: what an edit, a combo box, a button, a
// static and a dialog do with the messages they get when no window procedure
// takes them first.
#include "window_classes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "activation.h"
#include "combo_list.h"
#include "edit_control.h"
#include "model.h"
#include "platform/window.h"
#include "text/ascii.h"

namespace platform {

namespace {

// Whether the model gives `message` a meaning. A message it has none for
// would quietly return 0, so a debug build stops at it instead.
[[maybe_unused]] bool IsModelled(UINT message) {
  switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_ACTIVATE:
    case WM_CONTEXTMENU:
    case WM_ICONERASEBKGND:
    case WM_QUERYDRAGICON:
    case WM_GETICON:
    case WM_SETICON:
    case WM_NCDESTROY:
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case DM_GETDEFID:
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_CANUNDO:
    case EM_UNDO:
    case EM_EMPTYUNDOBUFFER:
    case BM_GETCHECK:
    case BM_SETCHECK:
    case BM_CLICK:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_ADDSTRING:
    case CB_DELETESTRING:
    case CB_GETCOUNT:
    case CB_GETCURSEL:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_INSERTSTRING:
    case CB_RESETCONTENT:
    case CB_FINDSTRING:
    case CB_SETCURSEL:
    case CB_SHOWDROPDOWN:
    case CB_GETDROPPEDSTATE:
    case CB_FINDSTRINGEXACT:
      return true;
    default:
      return false;
  }
}

// A new message needs its case in IsModelled as well as in a class procedure; without it a debug
// build aborts before the handler runs. With NDEBUG defined the body is empty, and an unlisted
// message goes on to the default branches.
void CheckModelled([[maybe_unused]] UINT message) {
#ifndef NDEBUG
  if (!IsModelled(message)) {
    std::fprintf(stderr, "window model: message 0x%04X has no meaning in the model\n", message);
    std::abort();
  }
#endif
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// The view borrows the caller's characters and a null pointer reads as empty text. The handlers
// that store the text build a std::string from it, so nothing kept in the window points into the
// caller's memory.
std::string_view LparamText(LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(lparam);
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// WM_GETTEXT-style copy into a caller's buffer.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM lparam) {
  char* buffer = reinterpret_cast<char*>(lparam);
  // A size of 0 has to leave here, because the subtraction below is unsigned and would wrap to a
  // huge count.
  if (buffer == nullptr || size == 0) {
    return 0;
  }
  // One byte of the buffer is kept for the terminator: "4700" into a buffer of 3 copies "47", ends
  // it, and returns 2.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

// The two ends are ordered first, so a selection made backwards reads the same as one made
// forwards: {4, 1} packs to 0x00040001. Each end keeps its low 16 bits, so positions above 65535
// do not fit in the result.
LRESULT PackSelection(TextSelection sel) {
  const int low = std::min(sel.start, sel.end);
  const int high = std::max(sel.start, sel.end);
  return static_cast<LRESULT>(static_cast<DWORD>(low & 0xFFFF) |
                              (static_cast<DWORD>(high & 0xFFFF) << 16U));
}

// EM_SETSEL's rules: start -1 drops the selection (caret kept), end -1 (or
// any negative) is the end of the text; both are clamped to the text.
TextSelection SelectionFor(const Window* window, LPARAM start_raw, LPARAM end_raw) {
  const int length = Length(window->Text());
  const int start = static_cast<int>(start_raw);
  // This comes before the end is looked at, so with a start of -1 the end is ignored. The
  // selection's end serves as the caret.
  if (start == -1) {
    const int caret = window->Selection().end;
    return {caret, caret};
  }
  // The minimum is taken at LPARAM width and narrowed afterwards, so a very large end becomes the
  // text's length instead of wrapping. In a text of 4 characters, (0, -1) gives {0, 4} and (2, 99)
  // gives {2, 4}.
  const int end = end_raw < 0 ? length : static_cast<int>(std::min<LPARAM>(end_raw, length));
  return {Clamp(start, 0, length), Clamp(end, 0, length)};
}

}  // namespace

namespace detail {

// Messages that mean the same for several kinds are answered first, then the window's kind picks
// its procedure. For buttons, statics and dialogs WM_SETTEXT stores the text here, and ButtonProc
// and DialogProc merely report success. Edits and combo boxes store their own, since they must
// also reset the selection and the undo state.
LRESULT WindowClasses::ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Checked before the window is, so a debug build stops at an unlisted message even when the
  // handle is dead.
  CheckModelled(message);
  if (!Model::IsLive(window)) {
    return 0;
  }
  switch (message) {
    case WM_GETTEXT:
      return CopyOut(window->Text(), wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->Text().size());
    case WM_CONTEXTMENU:
      if (Model::IsTextWindow(window)) {
        // An edit (or a combo box's field) shows its own menu, taking the
        // focus first as the platform's edit control does.
        if (window->AcceptsInput()) {
          if (window->Parent()->Focus() != window) {
            Model::SetFocus(window, false);
          }
          detail::ForEachObserver([&](ViewObserver& o) { o.OnContextMenu(window); });
        }
        // Returned for a disabled or hidden field too, so the message does not pass on to the
        // dialog and bring up its system menu.
        return 0;
      }
      if (HWND parent = window->Parent()) {
        // A control without a menu of its own leaves it to its dialog.
        return Send(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lparam);
      }
      // A window without a parent goes on to the switch on its kind, which is how a top-level
      // dialog reaches its own WM_CONTEXTMENU case.
      break;
    default:
      break;
  }
  switch (window->Kind()) {
    case WindowKind::kEdit:
      return EditProc(window, message, wparam, lparam);
    case WindowKind::kComboBox:
      return ComboProc(window, message, wparam, lparam);
    case WindowKind::kPushButton:
    case WindowKind::kCheckBox:
      if (message == WM_SETTEXT) {
        Model::SetText(window, std::string(LparamText(lparam)));
      }
      return ButtonProc(window, message, wparam, lparam);
    case WindowKind::kStaticText:
    case WindowKind::kStaticIcon:
      if (message == WM_SETTEXT) {
        Model::SetText(window, std::string(LparamText(lparam)));
        return TRUE;
      }
      return 0;
    case WindowKind::kDialog:
      if (message == WM_SETTEXT) {
        Model::SetText(window, std::string(LparamText(lparam)));
      }
      return DialogProc(window, message, wparam, lparam);
  }
  return 0;
}

LRESULT WindowClasses::EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETTEXT:
      Model::SetTextAndSelection(window, std::string(LparamText(lparam)), {0, 0});
      // The undo state belongs to the text just replaced, so it is dropped before the parent hears
      // of the change and can send further messages to this edit.
      EditControl::EmptyUndo(window);
      // Sent even when the new text equals the old one, unlike the editing messages below, which
      // notify when something changed.
      NotifyParent(window, EN_CHANGE);
      return TRUE;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      return EditMessage(window, message) ? TRUE : FALSE;
    case WM_COPY:
      EditControl::Copy(window);
      return 0;
    case EM_CANUNDO:
      return window->CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      EditControl::EmptyUndo(window);
      return 0;
    case EM_SETSEL:
      // EM_SETSEL carries start and end in separate parameters at full width. CB_SETEDITSEL in
      // ComboProc packs both into lparam, which is why the two unpack differently before sharing
      // SelectionFor.
      Model::SetSelection(window, SelectionFor(window, static_cast<LPARAM>(wparam), lparam));
      return 0;
    case EM_GETSEL:
      return PackSelection(window->Selection());
    default:
      return 0;
  }
}

bool WindowClasses::EditMessage(HWND edit, UINT message) {
  bool changed = false;
  switch (message) {
    case WM_CUT:
      changed = EditControl::Cut(edit);
      break;
    case WM_PASTE:
      changed = EditControl::Paste(edit);
      break;
    case WM_CLEAR:
      changed = EditControl::Clear(edit);
      break;
    default:  // WM_UNDO, EM_UNDO
      changed = EditControl::Undo(edit);
      break;
  }
  // The parent is told after the edit is complete, so a handler that reads the text gets the new
  // one. A paste or undo that changed nothing stays silent.
  if (changed) {
    NotifyParent(edit, EN_CHANGE);
  }
  return changed;
}

LRESULT WindowClasses::ComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Taken before the message is carried out. The cases below rely on that: an appended item gets
  // index count, and a deletion returns count - 1 as the number left.
  const int count = static_cast<int>(window->Items().size());
  switch (message) {
    case WM_SETTEXT:
      // The field only: no notification, the list selection stays.
      Model::SetTextAndSelection(window, std::string(LparamText(lparam)), {0, 0});
      EditControl::EmptyUndo(window);
      return TRUE;
    // The field's clipboard messages; the program's changes raise no
    // notification.
    case WM_CUT:
      EditControl::Cut(window, false);
      return 0;
    case WM_COPY:
      EditControl::Copy(window);
      return 0;
    case WM_PASTE:
      EditControl::Paste(window, false);
      return 0;
    case WM_CLEAR:
      EditControl::Clear(window, false);
      return 0;
    case CB_SETEDITSEL: {
      const auto packed = static_cast<UINT_PTR>(lparam);
      // Going through short turns the word 0xFFFF back into -1, which SelectionFor treats
      // specially; left unsigned it would be position 65535. An lparam of 0xFFFF0000 therefore
      // means start 0, end -1: the whole field.
      Model::SetSelection(window, SelectionFor(window, static_cast<short>(LOWORD(packed)),
                                               static_cast<short>(HIWORD(packed))));
    }
      return TRUE;
    case CB_GETEDITSEL:
      return PackSelection(window->Selection());
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      std::string text(LparamText(lparam));
      int index = count;
      if (message == CB_INSERTSTRING) {
        const int at = static_cast<int>(static_cast<LPARAM>(wparam));
        // An index equal to count is accepted and appends. One beyond it fails with the list
        // untouched, and a negative one appends as well.
        if (at > count) {
          return CB_ERR;
        }
        index = at < 0 ? count : at;
      } else if ((window->Style() & CBS_SORT) != 0) {
        // Sorting applies to CB_ADDSTRING alone; CB_INSERTSTRING places its item where it is told.
        // The binary search relies on the items already being in this folded order. Items compare
        // as text, not as numbers, and equal ones go after those present: adding "700" to "650",
        // "700", "8400" gives index 2.
        index = static_cast<int>(
            std::upper_bound(window->items_.begin(), window->items_.end(), text,
                             [](const std::string& a, const std::string& b) {
                               return std::lexicographical_compare(
                                   a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                                     return text::FoldAscii(x) < text::FoldAscii(y);
                                   });
                             }) -
            window->items_.begin());
      }
      window->items_.insert(window->items_.begin() + index, std::move(text));
      // The selection follows its item rather than its position: with item 1 selected, an
      // insertion at 1 moves the selection to 2. No selection is -1, which is below any index and
      // so stays.
      if (window->cur_sel_ >= index) {
        ++window->cur_sel_;
      }
      // Observers are called once the list and the selection agree again, and text has been moved
      // from by then, so they are given the index.
      detail::ForEachObserver([&](ViewObserver& o) { o.OnListItemAdded(window, index); });
      return index;
    }
    case CB_DELETESTRING: {
      const int index = static_cast<int>(static_cast<LPARAM>(wparam));
      if (index < 0 || index >= count) {
        return CB_ERR;
      }
      window->items_.erase(window->items_.begin() + index);
      // During this call cur_sel_ still has its value from before the removal; the branches below
      // bring it into line.
      detail::ForEachObserver([&](ViewObserver& o) { o.OnListItemRemoved(window, index); });
      // With item 3 selected, deleting item 3 leaves no selection, deleting item 1 moves the
      // selection to 2, and deleting item 4 changes nothing. The field's text is not touched in
      // any of these cases.
      if (window->cur_sel_ == index) {
        Model::SetCurSel(window, -1);
      } else if (window->cur_sel_ > index) {
        Model::SetCurSel(window, window->cur_sel_ - 1);
      }
      return count - 1;
    }
    case CB_RESETCONTENT:
      // The field is emptied along with the list, so undo state, items, selection and text all go
      // together and none is left referring to the old contents.
      EditControl::EmptyUndo(window);
      window->items_.clear();
      detail::ForEachObserver([&](ViewObserver& o) { o.OnListCleared(window); });
      Model::SetCurSel(window, -1);
      Model::SetTextAndSelection(window, std::string(), {0, 0});
      return CB_OKAY;
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return window->CurSel();
    case CB_SETCURSEL: {
      const int index = static_cast<int>(static_cast<LPARAM>(wparam));
      EditControl::EmptyUndo(window);
      // An index of -1 is the usual way to clear the selection, and it takes this path as well:
      // the field is emptied and CB_ERR is returned although the clearing was done.
      if (index < 0 || index >= count) {
        Model::SetCurSel(window, -1);
        Model::SetTextAndSelection(window, std::string(), {0, 0});
        return CB_ERR;
      }
      Model::SetCurSel(window, index);
      const std::string& item = window->Items()[static_cast<std::size_t>(index)];
      // A focused field shows the chosen item wholly selected, ready to be typed over; otherwise
      // the caret goes to the front. For "2800" that is {0, 4} against {0, 0}.
      const bool focused = window->Parent() != nullptr && window->Parent()->Focus() == window;
      const int length = Length(item);
      Model::SetTextAndSelection(window, item,
                                 focused ? TextSelection{0, length} : TextSelection{0, 0});
      return index;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      const int index = static_cast<int>(static_cast<LPARAM>(wparam));
      if (index < 0 || index >= count) {
        return CB_ERR;
      }
      const std::string& item = window->Items()[static_cast<std::size_t>(index)];
      if (message == CB_GETLBTEXT) {
        char* buffer = reinterpret_cast<char*>(lparam);
        if (buffer != nullptr) {
          // The message carries no buffer size, so the caller must supply room for the item and
          // its terminator. CB_GETLBTEXTLEN returns the length without the terminator, hence one
          // byte more than that.
          std::memcpy(buffer, item.c_str(), item.size() + 1);
        }
      }
      return static_cast<LRESULT>(item.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return Model::FindItem(window->Items(), static_cast<int>(static_cast<LPARAM>(wparam)),
                             LparamText(lparam), message == CB_FINDSTRINGEXACT);
    case CB_SHOWDROPDOWN:
      if (wparam != 0) {
        // ComboList gets NotifyParent as a callback, so the notifications for opening and closing
        // take the same route to the parent as those sent from here.
        ComboList::Open(window, NotifyParent);
      } else {
        ComboList::Shut(window, ComboList::Close::kKeep, NotifyParent);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return window->IsDroppedDown() ? TRUE : FALSE;
    default:
      return 0;
  }
}

LRESULT WindowClasses::ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  switch (message) {
    case WM_SETTEXT:
      return TRUE;  // the text was set by the caller
    case BM_GETCHECK:
      // Only a check box has a state to report; a push button answers 0, which equals
      // BST_UNCHECKED.
      return window->Kind() == WindowKind::kCheckBox ? window->CheckState() : 0;
    case BM_SETCHECK: {
      if (window->Kind() != WindowKind::kCheckBox) {
        return 0;
      }
      // The style decides the upper bound: a wparam of 2 stays BST_INDETERMINATE on a three-state
      // box and becomes BST_CHECKED on a two-state one.
      const DWORD type = window->Style() & BS_TYPEMASK;
      const int highest =
          (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
      // A two-state box shows any state above checked as checked.
      Model::SetCheck(window, Clamp(static_cast<int>(wparam), 0, highest));
      return 0;
    }
    case BM_CLICK:
      ClickButton(window);
      return 0;
    default:
      return 0;
  }
}

namespace {

// The system menu takes the mouse and the keys from an open drop-down list,
// which closes as the platform's does when it loses the capture: a cancel
// (CBN_SELENDCANCEL, CBN_CLOSEUP) that keeps the field as it is.
void CloseOpenList(HWND dialog) {
  // The dialog's focused control is the one examined, on the footing that an open list belongs to
  // the combo box with the focus.
  HWND focus = dialog->Focus();
  if (focus != nullptr && focus->Kind() == WindowKind::kComboBox && focus->IsDroppedDown()) {
    ComboList::Shut(focus, ComboList::Close::kKeep,
                    [](HWND combo, WORD code) { WindowClasses::NotifyParent(combo, code); });
  }
}

// The view is asked to show the system menu of `dialog` at `where`.
void RequestSystemMenu(HWND dialog, LPARAM where) {
  CloseOpenList(dialog);
  // Closing the list sends notifications to the program, and a handler may destroy the dialog, so
  // it is checked again before observers are given its handle.
  if (Model::IsLive(dialog)) {
    detail::ForEachObserver([&](ViewObserver& o) { o.OnSystemMenuRequested(dialog, where); });
  }
}

}  // namespace

// The dialog manager's default handling of a dialog's messages.
LRESULT WindowClasses::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system itself and must be masked off
      // before comparing: 0xF012 becomes 0xF010, which is SC_MOVE.
      switch (static_cast<UINT>(wparam) & 0xFFF0U) {
        case SC_CLOSE:
          // Sent rather than handled in place, so the dialog's own procedure can take WM_CLOSE
          // first; the default then turns it into a Cancel command.
          Send(window, WM_CLOSE);
          break;
        case SC_MINIMIZE:
          Activation::SetIconic(window, true);
          break;
        case SC_RESTORE:
          Activation::SetIconic(window, false);
          break;
        case SC_MOVE:
          // The moving itself is the window system's.
          detail::ForEachObserver([&](ViewObserver& o) { o.OnMoveRequested(window); });
          break;
        case SC_KEYMENU:
          // Only the space key asks for the system menu; other keys are ignored. The -1 stands in
          // for a position, as in a WM_CONTEXTMENU that came from the keyboard.
          if (lparam == ' ') {
            RequestSystemMenu(window, static_cast<LPARAM>(-1));
          }
          break;
        default:
          break;
      }
      return 0;
    case WM_ACTIVATE:
      Activation::DefaultActivate(window, wparam);
      return 0;
    case WM_CONTEXTMENU:
      // Asked for from the keyboard or by a click on the dialog or a control
      // without a menu of its own: the system menu.
      if (window->HasSystemMenu()) {
        RequestSystemMenu(window, lparam);
      }
      return 0;
    case WM_CLOSE: {
      // The command is sent even when the dialog has no such button; cancel is then null and so is
      // the lparam. Nothing is destroyed here: ending the dialog is left to whoever handles the
      // command.
      HWND cancel = window->FindChild(IDCANCEL);
      Send(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
           reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ICONERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      if (dc != nullptr) {
        // The erasing is noted on the device context rather than drawn. A null context is still
        // answered with TRUE.
        dc->Record().icon_background_erased = true;
      }
      return TRUE;
    }
    case WM_SETICON: {
      HICON icon = reinterpret_cast<HICON>(lparam);
      // A reference, so the assignment below changes the window's own field. Any wparam other than
      // ICON_SMALL selects the big icon.
      HICON& slot = (wparam == ICON_SMALL) ? window->small_icon_ : window->big_icon_;
      HICON previous = slot;
      slot = icon;
      // Observers hear of real changes only. The previous handle goes back to the caller in either
      // case, and no icon is destroyed here.
      if (previous != icon) {
        detail::ForEachObserver([&](ViewObserver& o) { o.OnIconChanged(window, wparam); });
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(window->GetIcon(wparam));
    case DM_GETDEFID:
      // The first default button in child order wins. Its identifier is in the low word and
      // DC_HASDEFID in the high word, so a result of 0 means there is none.
      for (HWND child : window->Children()) {
        if (child->IsDefaultButton()) {
          return static_cast<LRESULT>(MAKEWPARAM(static_cast<WORD>(child->Id()), DC_HASDEFID));
        }
      }
      return 0;
    case WM_SETTEXT:
      return TRUE;
    default:
      return 0;  // WM_PAINT, WM_QUERYDRAGICON (the platform's default image), ...
  }
}

LRESULT WindowClasses::Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!Model::IsLive(window)) {
    return 0;
  }
  // The procedure's answer is final. Class behaviour follows only if the procedure itself passes
  // the message on, as by calling DefWindowProc.
  if (WNDPROC proc = Model::Proc(window)) {
    return proc(window, message, wparam, lparam);
  }
  return ClassProc(window, message, wparam, lparam);
}

void WindowClasses::NotifyParent(HWND control, WORD code) {
  HWND parent = control->Parent();
  if (parent == nullptr) {
    return;
  }
  // The identifier is cut to 16 bits to share wparam with the code: low word the identifier, high
  // word the code. The handle in lparam names the control itself.
  Send(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->Id()), code),
       reinterpret_cast<LPARAM>(control));
}

void WindowClasses::ClickButton(HWND button) {
  // The box turns before the parent is told, so a BN_CLICKED handler that asks for the check state
  // gets the new one.
  Model::ToggleAutoCheck(button);
  NotifyParent(button, BN_CLICKED);
}

}  // namespace detail

}  // namespace platform
