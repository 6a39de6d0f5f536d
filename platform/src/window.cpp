// The window model: creation from templates, the controls' own behaviour
// (what each window class does with the messages it gets) and the changes
// that the observers are told of.
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model.h"
#include "platform/view.h"
#include "platform/wnd.h"
#include "text/ascii.h"
#include "text/cp932.h"

namespace platform {

namespace {

// Every top-level window, owning its controls.
std::vector<std::unique_ptr<Window>>& Dialogs() {
  static std::vector<std::unique_ptr<Window>> dialogs;
  return dialogs;
}

// Holds the address of each existing dialog and control. Looking a handle up here does not
// dereference it, so a handle to a window already destroyed can still be tested.
std::unordered_set<const Window*>& Live() {
  static std::unordered_set<const Window*> live;
  return live;
}

// Dialogs in the order they were last shown, most recent at the back.
std::vector<HWND>& Activation() {
  static std::vector<HWND> activation;
  return activation;
}

// "移動(&M)", "閉じる(&C)\tAlt+F4"
constexpr std::string_view kMoveText = "\x88\xda\x93\xae(&M)";
constexpr std::string_view kCloseText = "\x95\xc2\x82\xb6\x82\xe9(&C)\tAlt+F4";

// Builds a fresh list at each call, so a dialog can change its own menu while RevertSystemMenu
// still has the standard one to compare with.
std::vector<MenuItem> StandardSystemMenu() {
  return {{MF_STRING, SC_MOVE, std::string(kMoveText)},
          {MF_SEPARATOR, 0, {}},
          {MF_STRING, SC_CLOSE, std::string(kCloseText)}};
}

// kDialog doubles as the answer for an unknown control kind; CreateDialogWindow relies on that to
// refuse the template.
WindowKind KindOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kPushButton:
      return WindowKind::kPushButton;
    case ControlKind::kCheckBox:
      return WindowKind::kCheckBox;
    case ControlKind::kEdit:
      return WindowKind::kEdit;
    case ControlKind::kComboBox:
      return WindowKind::kComboBox;
    case ControlKind::kStaticText:
      return WindowKind::kStaticText;
    case ControlKind::kStaticIcon:
      return WindowKind::kStaticIcon;
  }
  return WindowKind::kDialog;  // not a control kind
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

int Length(const std::string& text) { return static_cast<int>(text.size()); }

bool IsTextWindow(const Window* window) {
  return window->Kind() == WindowKind::kEdit || detail::Model::HasField(window);
}

// The sizes are compared first because std::equal takes only the start of the second range and
// would otherwise read past its end.
bool EqualsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return text::FoldAscii(x) == text::FoldAscii(y);
         });
}

// An empty prefix matches any text, so a caller that does not want this has to test for it, as
// UserEdit does.
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsFolded(text.substr(0, prefix.size()), prefix);
}

// CB_FINDSTRING / CB_FINDSTRINGEXACT: from the item after `start` (-1: from
// the first), wrapping once round the list.
int FindItem(const std::vector<std::string>& items, int start, std::string_view text, bool exact) {
  const int count = static_cast<int>(items.size());
  for (int n = 1; n <= count; ++n) {
    // With three items and start 1 the order is 2, 0, 1: the start item itself is tried last. With
    // start -1 it is 0, 1, 2.
    const int index = (start < 0 ? n - 1 : (start + n) % count);
    const std::string& item = items[static_cast<std::size_t>(index)];
    if (exact ? EqualsFolded(item, text) : StartsWithFolded(item, text)) {
      return index;
    }
  }
  return CB_ERR;
}

// The view points into the sender's memory and ends at the first NUL. It is valid only during the
// message, so text that is kept must be copied. Null reads as empty text.
std::string_view LparamText(LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(lparam);
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// WM_GETTEXT-style copy into a caller's buffer.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM lparam) {
  char* buffer = reinterpret_cast<char*>(lparam);
  if (buffer == nullptr || size == 0) {
    return 0;
  }
  // The size includes the terminator: "hello" into a buffer of 4 stores "hel" and a NUL, and
  // returns 3.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

// Puts the lower position in the low word and the higher one in the high word, whichever way the
// selection was made: {5, 2} gives 0x00050002. Each position keeps its lower 16 bits.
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
  if (start == -1) {
    const int caret = window->Selection().end;
    return {caret, caret};
  }
  // The minimum is taken as LPARAM, before narrowing to int, so a huge end cannot turn negative.
  // In a text of 10 bytes, 0 and -1 give {0, 10}, and 3 and 50 give {3, 10}. A start beyond the
  // end is kept in that order, as `end` is the caret.
  const int end = end_raw < 0 ? length : static_cast<int>(std::min<LPARAM>(end_raw, length));
  return {Clamp(start, 0, length), Clamp(end, 0, length)};
}

}  // namespace

namespace detail {

// The edit control's own messages. WM_SETTEXT and a WM_CLEAR that deletes something send EN_CHANGE
// last, so the parent's handler finds text and caret already in their final state. Reading the
// text is done in ClassProc.
LRESULT Model::EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETTEXT:
      Model::SetText(window, std::string(LparamText(lparam)));
      Model::SetSelection(window, {0, 0});
      Model::NotifyParent(window, EN_CHANGE);
      return TRUE;
    case WM_CLEAR: {
      const TextSelection sel = window->Selection();
      // ES_READONLY stops the deletion here, but WM_SETTEXT still replaces the text of a read-only
      // control.
      if (sel.start == sel.end || (window->Style() & ES_READONLY) != 0) {
        return 0;
      }
      // A selection may run backwards, so it is ordered first. "abcdef" with {4, 1} erases three
      // bytes from position 1, leaving "aef" and the caret at 1.
      const auto low = static_cast<std::size_t>(std::min(sel.start, sel.end));
      const auto high = static_cast<std::size_t>(std::max(sel.start, sel.end));
      std::string text = window->Text();
      text.erase(low, high - low);
      Model::SetText(window, std::move(text));
      Model::SetSelection(window, {static_cast<int>(low), static_cast<int>(low)});
      Model::NotifyParent(window, EN_CHANGE);
      return 0;
    }
    case EM_SETSEL:
      Model::SetSelection(window, SelectionFor(window, static_cast<LPARAM>(wparam), lparam));
      return 0;
    case EM_GETSEL:
      return PackSelection(window->Selection());
    default:
      return 0;
  }
}

// A combo box keeps its item list, the selected index and the field text apart, and each message
// says which of them it changes. None of these messages notifies the parent; the CBN_ codes come
// from the User functions. `count` is taken before any change.
LRESULT Model::ComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const int count = static_cast<int>(window->Items().size());
  switch (message) {
    case WM_SETTEXT:
      // The field only: no notification, the list selection stays.
      Model::SetText(window, std::string(LparamText(lparam)));
      Model::SetSelection(window, {0, 0});
      return TRUE;
    case WM_CLEAR: {
      const TextSelection sel = window->Selection();
      if (sel.start == sel.end) {
        return 0;
      }
      const auto low = static_cast<std::size_t>(std::min(sel.start, sel.end));
      const auto high = static_cast<std::size_t>(std::max(sel.start, sel.end));
      std::string text = window->Text();
      text.erase(low, high - low);
      Model::SetText(window, std::move(text));
      Model::SetSelection(window, {static_cast<int>(low), static_cast<int>(low)});
      return 0;
    }
    case CB_SETEDITSEL: {
      const auto packed = static_cast<UINT_PTR>(lparam);
      // Going through short extends the sign, so a word of 0xFFFF arrives as -1 and keeps its
      // special meaning in SelectionFor.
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
        // An index equal to the count appends, as does a negative one; anything larger is an
        // error. The position asked for is used even when the list has CBS_SORT.
        if (at > count) {
          return CB_ERR;
        }
        index = at < 0 ? count : at;
      } else if ((window->Style() & CBS_SORT) != 0) {
        // upper_bound puts a new item after those equal to it, ignoring ASCII case: "b" added to
        // "a", "b", "B", "c" gets index 3.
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
      // An insertion at or before the selected item moves that item down by one, so the index
      // follows it. It is written directly: observers hear of the added item, not of a new
      // selection.
      if (window->cur_sel_ >= index) {
        ++window->cur_sel_;
      }
      detail::ForEachObserver([&](ViewObserver& o) { o.OnListItemAdded(window, index); });
      return index;
    }
    case CB_DELETESTRING: {
      const int index = static_cast<int>(static_cast<LPARAM>(wparam));
      if (index < 0 || index >= count) {
        return CB_ERR;
      }
      window->items_.erase(window->items_.begin() + index);
      detail::ForEachObserver([&](ViewObserver& o) { o.OnListItemRemoved(window, index); });
      // Runs after the erase and after observers have heard of the removal. With item 2 selected,
      // deleting 0 moves the selection to 1, and deleting 2 leaves none. The field text stays in
      // both cases.
      if (window->cur_sel_ == index) {
        Model::SetCurSel(window, -1);
      } else if (window->cur_sel_ > index) {
        Model::SetCurSel(window, window->cur_sel_ - 1);
      }
      return count - 1;
    }
    case CB_RESETCONTENT:
      window->items_.clear();
      detail::ForEachObserver([&](ViewObserver& o) { o.OnListCleared(window); });
      Model::SetCurSel(window, -1);
      Model::SetText(window, {});
      Model::SetSelection(window, {0, 0});
      return CB_OKAY;
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return window->CurSel();
    case CB_SETCURSEL: {
      const int index = static_cast<int>(static_cast<LPARAM>(wparam));
      // Also the way to clear the selection: -1 empties the field and returns CB_ERR, although
      // nothing went wrong.
      if (index < 0 || index >= count) {
        Model::SetCurSel(window, -1);
        Model::SetText(window, {});
        Model::SetSelection(window, {0, 0});
        return CB_ERR;
      }
      Model::SetCurSel(window, index);
      Model::SetText(window, window->Items()[static_cast<std::size_t>(index)]);
      // The new text is selected as a whole only while the combo box has the focus; otherwise the
      // caret goes to the start.
      const bool focused = window->Parent() != nullptr && window->Parent()->Focus() == window;
      const int length = Length(window->Text());
      Model::SetSelection(window, focused ? TextSelection{0, length} : TextSelection{0, 0});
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
          // The message carries no buffer size, so the caller must provide room for the length
          // from CB_GETLBTEXTLEN plus the terminator.
          std::memcpy(buffer, item.c_str(), item.size() + 1);
        }
      }
      return static_cast<LRESULT>(item.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return FindItem(window->Items(), static_cast<int>(static_cast<LPARAM>(wparam)),
                      LparamText(lparam), message == CB_FINDSTRINGEXACT);
    case CB_SHOWDROPDOWN:
      Model::SetDroppedDown(window, wparam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return window->IsDroppedDown() ? TRUE : FALSE;
    default:
      return 0;
  }
}

// Serves push buttons and check boxes alike. The check state belongs to check boxes: for a push
// button BM_GETCHECK gives 0 and BM_SETCHECK does nothing.
LRESULT Model::ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  switch (message) {
    case WM_SETTEXT:
      return TRUE;  // the text was set by the caller
    case BM_GETCHECK:
      return window->Kind() == WindowKind::kCheckBox ? window->CheckState() : 0;
    case BM_SETCHECK: {
      if (window->Kind() != WindowKind::kCheckBox) {
        return 0;
      }
      const DWORD type = window->Style() & BS_TYPEMASK;
      const int highest =
          (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
      // A two-state box shows any state above checked as checked.
      Model::SetCheck(window, Clamp(static_cast<int>(wparam), 0, highest));
      return 0;
    }
    case BM_CLICK:
      // Takes the same path as a click by the user, so an automatic check box changes state and
      // the parent gets BN_CLICKED.
      Model::UserClickButton(window);
      return 0;
    default:
      return 0;
  }
}

// The dialog manager's default handling of a dialog's messages.
LRESULT Model::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 is
      // still SC_CLOSE (0xF060).
      switch (static_cast<UINT>(wparam) & 0xFFF0U) {
        case SC_CLOSE:
          // Sent as a message rather than handled here, so that an attached object can deal with
          // WM_CLOSE first.
          SendMessage(window, WM_CLOSE);
          break;
        case SC_MINIMIZE:
          Model::SetIconic(window, true);
          break;
        case SC_RESTORE:
          Model::SetIconic(window, false);
          break;
        default:  // SC_MOVE and the rest: nothing in the model
          break;
      }
      return 0;
    case WM_CLOSE: {
      // Closing is turned into the Cancel command, which a CDialog maps to OnCancel. It is sent
      // even when the dialog has no Cancel button; the control handle is then null.
      HWND cancel = window->FindChild(IDCANCEL);
      SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                  reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ICONERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      if (dc != nullptr) {
        dc->Record().icon_background_erased = true;
      }
      return TRUE;
    }
    case WM_SETICON: {
      HICON icon = reinterpret_cast<HICON>(lparam);
      // ICON_SMALL selects the small icon and any other value the big one. The old icon is
      // returned, and observers are told only if the new one differs.
      HICON& slot = (wparam == ICON_SMALL) ? window->small_icon_ : window->big_icon_;
      HICON previous = slot;
      slot = icon;
      if (previous != icon) {
        detail::ForEachObserver([&](ViewObserver& o) { o.OnIconChanged(window, wparam); });
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(window->GetIcon(wparam));
    case DM_GETDEFID:
      // The first default push button in template order wins. DC_HASDEFID in the high word tells a
      // found id from the plain 0 that means none.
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

}  // namespace detail

// ---- Window ----------------------------------------------------------------

Window::~Window() = default;

// When several controls share an id, the first in template order is returned.
HWND Window::FindChild(int id) const {
  for (HWND child : children_) {
    if (child->id_ == id) {
      return child;
    }
  }
  return nullptr;
}

// A control takes input only if its dialog does too, so the test climbs the parents. Owners play
// no part in it.
bool Window::AcceptsInput() const {
  if (!IsEnabled() || !IsVisible()) {
    return false;
  }
  return parent_ == nullptr || parent_->AcceptsInput();
}

// The button type is a value in the masked bits, not a flag, so it has to be compared as a whole.
bool Window::IsDefaultButton() const {
  return kind_ == WindowKind::kPushButton && (style_ & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

RECT Window::ClientRect() const {
  // A negative width means that no size in pixels has been set; the size is then worked out from
  // the template's dialog units.
  if (client_cx_ >= 0) {
    return {0, 0, client_cx_, client_cy_};
  }
  // MulDiv: rounded to the nearest pixel.
  const auto scale = [](int units, int base, int divisor) {
    // With the base units of 7 by 13 pixels, a dialog of 183 by 90 units gets (1281 + 2) / 4 = 320
    // by (1170 + 4) / 8 = 146 pixels.
    return (units * base + divisor / 2) / divisor;
  };
  return {0, 0, scale(cx_, 7, 4), scale(cy_, 13, 8)};
}

// ---- Model -----------------------------------------------------------------

namespace detail {

// The low two style bits hold the combo box type. A drop-down list shows its selected item but has
// no field to type in.
bool Model::HasField(const Window* window) {
  return window->Kind() == WindowKind::kComboBox && (window->Style() & 0x3U) != CBS_DROPDOWNLIST;
}

// Builds the dialog with its controls and registers them, but sends no message and tells no
// observer; CDialog::CreateFromTemplate does both afterwards. The result is owned by the list of
// dialogs, and the caller gets a plain handle.
HWND Model::CreateDialogWindow(const DialogTemplate& tmpl, HWND owner) {
  // All kinds are checked before anything is built, so a refused template leaves nothing
  // registered.
  for (const ControlTemplate& control : tmpl.controls) {
    if (KindOf(control.kind) == WindowKind::kDialog) {
      return nullptr;
    }
  }
  std::unique_ptr<Window> dialog(new Window());
  dialog->kind_ = WindowKind::kDialog;
  dialog->id_ = static_cast<int>(tmpl.id);
  // A new dialog starts hidden whatever its template says. Showing it then is a real change in
  // SetVisible, which enters it in the activation order and tells the observers.
  dialog->style_ = tmpl.style & ~WS_VISIBLE;
  dialog->ex_style_ = tmpl.ex_style;
  dialog->text_ = tmpl.caption;
  dialog->x_ = tmpl.x;
  dialog->y_ = tmpl.y;
  dialog->cx_ = tmpl.cx;
  dialog->cy_ = tmpl.cy;
  dialog->owner_ = owner;
  // A copy of its own, so the window does not depend on how long the caller's template lives.
  dialog->template_ = std::make_shared<const DialogTemplate>(tmpl);
  if (dialog->HasSystemMenu()) {
    dialog->system_menu_ = StandardSystemMenu();
  }
  for (const ControlTemplate& control : tmpl.controls) {
    std::unique_ptr<Window> child(new Window());
    child->kind_ = KindOf(control.kind);
    child->id_ = control.id;
    child->style_ = control.style | WS_CHILD;
    child->ex_style_ = control.ex_style;
    child->x_ = control.x;
    child->y_ = control.y;
    child->cx_ = control.cx;
    child->cy_ = control.cy;
    child->parent_ = dialog.get();
    if (child->kind_ == WindowKind::kStaticIcon) {
      // A static icon keeps its image in the big icon slot, and the control's text is not stored.
      child->big_icon_ = LoadIcon(control.icon);
    } else {
      child->text_ = control.text;
    }
    // children_ keeps plain pointers in template order, for lookups and tabbing, while
    // owned_children_ holds the ownership. Both refer to the same heap objects, which do not move
    // when the vectors grow.
    dialog->children_.push_back(child.get());
    Live().insert(child.get());
    dialog->owned_children_.push_back(std::move(child));
  }
  HWND result = dialog.get();
  Live().insert(result);
  Dialogs().push_back(std::move(dialog));
  return result;
}

// Observers are told first, while the dialog is still complete. Then the attached objects are
// detached, the handles leave the live set, and the memory goes last. A second call for the same
// handle returns at once.
void Model::DestroyDialogWindow(HWND dialog) {
  if (!IsLive(dialog)) {
    return;
  }
  ForEachObserver([&](ViewObserver& o) { o.OnDialogDestroyed(dialog); });
  // An observer may have destroyed the dialog during the call above, so it is looked up again
  // before use.
  if (!IsLive(dialog)) {
    return;
  }
  for (HWND child : dialog->children_) {
    if (child->object_ != nullptr) {
      // The attached object outlives the window, so its handle is cleared; the other pointer is
      // cleared too, leaving neither side with a stale link.
      child->object_->m_hWnd = nullptr;
      child->object_ = nullptr;
    }
    ForgetWindowObjects(child);
    Live().erase(child);
  }
  if (dialog->object_ != nullptr) {
    dialog->object_->m_hWnd = nullptr;
    dialog->object_ = nullptr;
  }
  ForgetWindowObjects(dialog);
  Live().erase(dialog);
  auto& activation = Activation();
  activation.erase(std::remove(activation.begin(), activation.end(), dialog), activation.end());
  // Dialogs owned by this one live on without an owner. Leaving the pointer would make
  // LastActivePopup follow it into freed memory.
  for (auto& other : Dialogs()) {
    if (other->owner_ == dialog) {
      other->owner_ = nullptr;
    }
  }
  auto& dialogs = Dialogs();
  const auto it = std::find_if(dialogs.begin(), dialogs.end(),
                               [&](const std::unique_ptr<Window>& w) { return w.get() == dialog; });
  if (it != dialogs.end()) {
    // Taken out of the list before it is freed, so the list holds no half-destroyed window while
    // the destructor runs.
    std::unique_ptr<Window> doomed = std::move(*it);
    dialogs.erase(it);
  }
}

bool Model::IsLive(const Window* window) { return window != nullptr && Live().count(window) != 0; }

// The default behaviour of a window, chosen by its kind; SendMessage comes straight here when no
// object is attached. Reading the text is the same for all kinds and is answered first.
LRESULT Model::ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!IsLive(window)) {
    return 0;
  }
  switch (message) {
    case WM_GETTEXT:
      return CopyOut(window->Text(), wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->Text().size());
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
      // Only the text is stored here; the call to ButtonProc below then supplies the TRUE that
      // WM_SETTEXT returns.
      if (message == WM_SETTEXT) {
        SetText(window, std::string(LparamText(lparam)));
      }
      return ButtonProc(window, message, wparam, lparam);
    case WindowKind::kStaticText:
    case WindowKind::kStaticIcon:
      if (message == WM_SETTEXT) {
        SetText(window, std::string(LparamText(lparam)));
        return TRUE;
      }
      return 0;
    case WindowKind::kDialog:
      if (message == WM_SETTEXT) {
        SetText(window, std::string(LparamText(lparam)));
      }
      return DialogProc(window, message, wparam, lparam);
  }
  return 0;
}

// Leaves the selection alone, so code that shortens the text of an edit or combo box must set a
// fitting selection right after, as the callers here do.
void Model::SetText(HWND window, std::string text) {
  Change(window, &Window::text_, std::move(text), &ViewObserver::OnTextChanged);
}

void Model::SetSelection(HWND window, TextSelection selection) {
  Change(window, &Window::selection_, selection, &ViewObserver::OnSelectionChanged);
}

void Model::SetCheck(HWND window, int state) {
  Change(window, &Window::check_, state, &ViewObserver::OnCheckChanged);
}

// The WS_DISABLED style bit is the state itself. Asking for the present state returns early and
// tells nobody.
void Model::SetEnabled(HWND window, bool enabled) {
  if (window->IsEnabled() == enabled) {
    return;
  }
  window->style_ = enabled ? (window->style_ & ~WS_DISABLED) : (window->style_ | WS_DISABLED);
  ForEachObserver([&](ViewObserver& o) { o.OnEnabledChanged(window); });
  // A disabled control cannot keep the focus.
  if (!enabled && window->parent_ != nullptr && window->parent_->focus_ == window) {
    ClearFocus(window->parent_);
  }
}

void Model::SetVisible(HWND window, bool visible) {
  if (window->IsVisible() == visible) {
    return;
  }
  window->style_ = visible ? (window->style_ | WS_VISIBLE) : (window->style_ & ~WS_VISIBLE);
  auto& activation = Activation();
  if (window->kind_ == WindowKind::kDialog) {
    // Removing the dialog first keeps it in the list once at most. Showing it puts it at the back
    // as the active one, and hiding it leaves the one shown before it at the back.
    activation.erase(std::remove(activation.begin(), activation.end(), window), activation.end());
    if (visible) {
      activation.push_back(window);
    }
  }
  ForEachObserver([&](ViewObserver& o) { o.OnVisibleChanged(window); });
  // A hidden control gives up the focus too, after observers have heard that it vanished.
  if (!visible && window->parent_ != nullptr && window->parent_->focus_ == window) {
    ClearFocus(window->parent_);
  }
}

// Returns false when the control cannot take the focus: it is a dialog or a static, or it or its
// dialog is disabled, or it is hidden. The dialog's own visibility is not asked for, because the
// first focus is set before the dialog is shown.
bool Model::SetFocus(HWND control, bool select_all) {
  HWND dialog = control->parent_;
  if (dialog == nullptr || !control->IsEnabled() || !control->IsVisible() || !dialog->IsEnabled()) {
    return false;
  }
  if (control->kind_ == WindowKind::kStaticText || control->kind_ == WindowKind::kStaticIcon) {
    return false;
  }
  if (dialog->focus_ != control) {
    // A combo box that loses the focus closes its list first, while it still is the focused
    // control.
    if (dialog->focus_ != nullptr && dialog->focus_->kind_ == WindowKind::kComboBox) {
      SetDroppedDown(dialog->focus_, false);
    }
    dialog->focus_ = control;
    ForEachObserver([&](ViewObserver& o) { o.OnFocusChanged(dialog, control); });
  }
  // Applies even if the control had the focus already, so the text can be selected again without a
  // focus change.
  if (select_all && IsTextWindow(control)) {
    SetSelection(control, {0, Length(control->text_)});
  }
  return true;
}

void Model::ClearFocus(HWND dialog) {
  if (dialog->focus_ == nullptr) {
    return;
  }
  dialog->focus_ = nullptr;
  ForEachObserver([&](ViewObserver& o) { o.OnFocusChanged(dialog, nullptr); });
}

void Model::SetCurSel(HWND combo, int index) {
  Change(combo, &Window::cur_sel_, index, &ViewObserver::OnCurSelChanged);
}

void Model::SetDroppedDown(HWND combo, bool open) {
  Change(combo, &Window::dropped_down_, open, &ViewObserver::OnDropDownChanged);
}

// Keeps the flag and the WS_MINIMIZE style bit in step; change them together.
void Model::SetIconic(HWND dialog, bool iconic) {
  if (dialog->iconic_ == iconic) {
    return;
  }
  dialog->iconic_ = iconic;
  dialog->style_ = iconic ? (dialog->style_ | WS_MINIMIZE) : (dialog->style_ & ~WS_MINIMIZE);
  ForEachObserver([&](ViewObserver& o) { o.OnIconicChanged(dialog); });
}

void Model::SetClientSize(HWND dialog, int width, int height) {
  // Negative sizes become 0, since ClientRect reads a negative width as not set.
  dialog->client_cx_ = std::max(width, 0);
  dialog->client_cy_ = std::max(height, 0);
}

// The record is copied into the window first, and observers get that copy, which stays after the
// caller's record is gone.
void Model::FinishPaint(HWND window, const PaintRecord& record) {
  window->last_paint_ = record;
  ForEachObserver([&](ViewObserver& o) { o.OnPainted(window, window->last_paint_); });
}

void Model::AppendMenuItem(HWND window, MenuItem item) {
  window->system_menu_.push_back(std::move(item));
  ForEachObserver([&](ViewObserver& o) { o.OnSystemMenuChanged(window); });
}

void Model::RevertSystemMenu(HWND window) {
  std::vector<MenuItem> standard = StandardSystemMenu();
  // A menu that already equals the standard one is left alone, and observers hear nothing.
  if (window->system_menu_ == standard) {
    return;
  }
  window->system_menu_ = std::move(standard);
  ForEachObserver([&](ViewObserver& o) { o.OnSystemMenuChanged(window); });
}

// Models typing or pasting: `text` replaces the whole content, or just the selection, and the
// caret ends up behind it. "abcd" with {1, 3} and "X" becomes "aXd" with the caret at 2. The
// parent is notified last.
void Model::UserEdit(HWND control, std::string_view text, bool whole) {
  std::string updated;
  int caret = 0;
  if (whole) {
    updated = std::string(text);
    caret = Length(updated);
  } else {
    const TextSelection sel = control->selection_;
    const auto low = static_cast<std::size_t>(std::min(sel.start, sel.end));
    const auto high = static_cast<std::size_t>(std::max(sel.start, sel.end));
    updated = control->text_.substr(0, low);
    updated += text;
    updated += control->text_.substr(high);
    caret = static_cast<int>(low + text.size());
  }
  SetText(control, std::move(updated));
  SetSelection(control, {caret, caret});
  if (control->kind_ == WindowKind::kComboBox) {
    // The list follows the field only while it is open.
    const int match = control->dropped_down_ && !control->text_.empty()
                          ? FindItem(control->items_, -1, control->text_, false)
                          : -1;
    // Sets -1 when the list is closed, the field is empty or no item begins with the text, so
    // typing drops an earlier selection. The field keeps what was typed even when an item matches.
    SetCurSel(control, match);
    NotifyParent(control, CBN_EDITCHANGE);
  } else {
    NotifyParent(control, EN_CHANGE);
  }
}

// Without a selection it first makes one over the character before or after the caret, then lets
// UserEdit replace it with nothing. Returns false, with no notification, when the caret is at the
// end of the text in that direction.
bool Model::UserDelete(HWND control, bool forward) {
  TextSelection sel = control->selection_;
  if (sel.start == sel.end) {
    const auto caret = static_cast<std::size_t>(sel.end);
    if (forward) {
      if (caret >= control->text_.size()) {
        return false;
      }
      // The step is a whole CP932 character, so one key press removes both bytes of a double-byte
      // one.
      sel.end = static_cast<int>(caret + text::Cp932CharLength(control->text_, caret));
    } else {
      if (caret == 0) {
        return false;
      }
      sel.start = static_cast<int>(PreviousCharStart(control->text_, caret));
    }
    control->selection_ = sel;  // the range to delete, replaced below
  }
  UserEdit(control, {}, false);
  return true;
}

// `index` must be a valid item, as it is not checked. CBN_SELCHANGE goes out last, so a handler
// finds the new selection and text in place and the list closed.
void Model::UserChoose(HWND combo, int index) {
  SetFocus(combo, false);
  SetCurSel(combo, index);
  SetText(combo, combo->items_[static_cast<std::size_t>(index)]);
  SetSelection(combo, {0, Length(combo->text_)});
  SetDroppedDown(combo, false);
  NotifyParent(combo, CBN_SELCHANGE);
}

// Automatic boxes change their state before BN_CLICKED, so the handler reads the new one. Other
// types keep theirs and leave the change to the program.
void Model::UserClickButton(HWND button) {
  if (button->kind_ == WindowKind::kCheckBox) {
    const DWORD type = button->style_ & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX) {
      SetCheck(button, button->check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (type == BS_AUTO3STATE) {
      // Runs through unchecked (0), checked (1) and indeterminate (2), then back to 0.
      SetCheck(button, (button->check_ + 1) % 3);
    }
  }
  NotifyParent(button, BN_CLICKED);
}

// The parent's handler runs before this returns and may destroy the dialog, control included. The
// callers in this model therefore notify as their last step and do not touch the control
// afterwards.
void Model::NotifyParent(HWND control, WORD code) {
  HWND parent = control->parent_;
  if (parent == nullptr) {
    return;
  }
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id_), code),
              reinterpret_cast<LPARAM>(control));
}

// Finds the next enabled, visible control with WS_TABSTOP, wrapping round in template order.
// `from` is tried last, so a lone tab stop is returned again; null means that there is none.
HWND Model::NextTabItem(HWND dialog, HWND from, bool previous) {
  const std::vector<HWND>& children = dialog->children_;
  const int count = static_cast<int>(children.size());
  if (count == 0) {
    return nullptr;
  }
  int at = -1;
  if (from != nullptr) {
    const auto it = std::find(children.begin(), children.end(), from);
    at = it == children.end() ? -1 : static_cast<int>(it - children.begin());
  }
  if (at < 0) {
    // With four controls and no start, forward begins at 3 and steps to 0, while backward begins
    // at 0 and steps to 3.
    at = previous ? 0 : count - 1;  // so that the first step lands on an end
  }
  for (int n = 1; n <= count; ++n) {
    // Adding twice the count keeps the dividend positive, since % of a negative number gives a
    // negative result in C++.
    const int index = previous ? (at - n + count * 2) % count : (at + n) % count;
    HWND candidate = children[static_cast<std::size_t>(index)];
    if ((candidate->style_ & WS_TABSTOP) != 0 && candidate->IsEnabled() && candidate->IsVisible()) {
      return candidate;
    }
  }
  return nullptr;
}

HWND Model::ActiveWindow() { return Activation().empty() ? nullptr : Activation().back(); }

// Goes from the most recently shown dialog back, climbing the owners of each. If A owns B and B
// owns C, and they were shown in that order, A gives C. When no shown dialog leads to `top`, `top`
// itself is returned.
HWND Model::LastActivePopup(HWND top) {
  const auto& activation = Activation();
  for (auto it = activation.rbegin(); it != activation.rend(); ++it) {
    for (HWND w = *it; w != nullptr; w = w->owner_) {
      if (w == top) {
        return *it;
      }
    }
  }
  return top;
}

// Walks from the start of the text, because a CP932 trail byte can look like a character of its
// own when read backwards. After a double-byte character and "a", position 3 gives 2 and position
// 2 gives 0; position 0 gives 0.
std::size_t PreviousCharStart(std::string_view text, std::size_t pos) {
  std::size_t at = 0;
  std::size_t last = 0;
  while (at < pos && at < text.size()) {
    last = at;
    at += text::Cp932CharLength(text, at);
  }
  return last;
}

}  // namespace detail

// ---- Win32-shaped functions ------------------------------------------------

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!detail::Model::IsLive(window)) {
    return 0;
  }
  // An attached object sees the message first, which is how handlers in derived classes can
  // override the class behaviour. A dead handle has already returned 0.
  if (CWnd* object = window->Object()) {
    return object->WindowProc(message, wparam, lparam);
  }
  return detail::Model::ClassProc(window, message, wparam, lparam);
}

BOOL IsWindow(HWND window) { return detail::Model::IsLive(window) ? TRUE : FALSE; }

HWND GetDlgItem(HWND dialog, int id) {
  return detail::Model::IsLive(dialog) ? dialog->FindChild(id) : nullptr;
}

int GetDlgCtrlID(HWND window) { return detail::Model::IsLive(window) ? window->Id() : 0; }

// As on Windows, a control gives its parent dialog and a dialog gives its owner.
HWND GetParent(HWND window) {
  if (!detail::Model::IsLive(window)) {
    return nullptr;
  }
  return window->Parent() != nullptr ? window->Parent() : window->Owner();
}

BOOL SetWindowText(HWND window, std::string_view text) {
  // A string_view need not end in NUL, but WM_SETTEXT passes a plain C string, so a terminated
  // copy is made for the call.
  const std::string copy(text);
  return static_cast<BOOL>(
      SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int GetWindowText(HWND window, char* buffer, int size) {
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
  // One byte more than the length, for the terminator that WM_GETTEXT writes; the resize below
  // drops it again. A dead handle gives an empty string.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  const int count = GetWindowText(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(count));
  return text;
}

// Returns the earlier state, as on Windows: TRUE if the window was disabled before, not whether
// the call worked.
BOOL EnableWindow(HWND window, BOOL enable) {
  if (!detail::Model::IsLive(window)) {
    return FALSE;
  }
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
  // A control in a hidden dialog counts as hidden, even with its own WS_VISIBLE bit set.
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
  // Any command except SW_HIDE just shows the window. The result tells whether it was visible
  // before.
  detail::Model::SetVisible(window, command != SW_HIDE);
  return was_visible;
}

HWND SetFocus(HWND window) {
  if (!detail::Model::IsLive(window)) {
    return nullptr;
  }
  HWND dialog = window->Parent() != nullptr ? window->Parent() : window;
  HWND previous = dialog->Focus();
  // Focus on the dialog itself means that none of its controls has it. Null comes back on failure,
  // but also when no control had the focus before, so it does not prove a failure.
  if (window == dialog) {
    if (!dialog->IsEnabled()) {
      return nullptr;
    }
    detail::Model::ClearFocus(dialog);
    return previous;
  }
  return detail::Model::SetFocus(window, false) ? previous : nullptr;
}

HWND GetFocus() {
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
  // Drawing only adds to the paint record, in call order; nothing is rendered here.
  dc->Record().icons.push_back({x, y, icon});
  return TRUE;
}

}  // namespace platform
