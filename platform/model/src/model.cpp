// The window model's changes: creating and destroying dialogs, every change
// of a window's state with the observers told, the user's edits, the tab
// order and activation.
#include "model.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model_data.h"
#include "platform/model_state.h"
#include "platform/observer.h"
#include "platform/window.h"
#include "text/ascii.h"
#include "text/cp932.h"

namespace platform {

namespace {

// The current state's windows and activation order.
std::vector<std::unique_ptr<Window>>& Dialogs() { return ModelState::Require().dialogs; }

// Addresses of the windows that exist, dialogs and controls alike. Creation adds them and
// FreeDialogWindow removes them, which lets IsLive judge a handle without reading through it.
std::unordered_set<const Window*>& Live() { return ModelState::Require().live; }

// The shown dialogs in order of activation, the active one last; SetVisible and FreeDialogWindow
// keep it up to date.
std::vector<HWND>& Activation() { return ModelState::Require().activation; }

// "移動(&M)", "閉じる(&C)\tAlt+F4"
constexpr std::string_view kMoveText = "\x88\xda\x93\xae(&M)";
constexpr std::string_view kCloseText = "\x95\xc2\x82\xb6\x82\xe9(&C)\tAlt+F4";

std::vector<MenuItem> StandardSystemMenu() {
  return {{MF_STRING, SC_MOVE, std::string(kMoveText)},
          {MF_SEPARATOR, 0, {}},
          {MF_STRING, SC_CLOSE, std::string(kCloseText)}};
}

// A value outside the listed kinds comes out as kDialog, which CreateDialogWindow takes as the
// sign of a bad template.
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

int Length(const std::string& text) { return static_cast<int>(text.size()); }

bool EqualsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return text::FoldAscii(x) == text::FoldAscii(y);
         });
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  // The length test keeps substr and the comparison within the text. An empty prefix matches any
  // item, which is why UserEdit does not search for an empty field.
  return text.size() >= prefix.size() && EqualsFolded(text.substr(0, prefix.size()), prefix);
}

// CB_FINDSTRING / CB_FINDSTRINGEXACT: from the item after `start` (-1: from

}  // namespace

namespace detail {

// CB_FINDSTRING / CB_FINDSTRINGEXACT: from the item after `start` (-1: from
// the first), wrapping once round the list.
int Model::FindItem(const std::vector<std::string>& items, int start, std::string_view text,
                    bool exact) {
  const int count = static_cast<int>(items.size());
  // With three items and start 1 the order is 2, 0, 1, so the start item itself is tried last;
  // with start -1 it is 0, 1, 2. An empty list falls through to CB_ERR.
  for (int n = 1; n <= count; ++n) {
    const int index = (start < 0 ? n - 1 : (start + n) % count);
    const std::string& item = items[static_cast<std::size_t>(index)];
    if (exact ? EqualsFolded(item, text) : StartsWithFolded(item, text)) {
      return index;
    }
  }
  return CB_ERR;
}

bool Model::IsTextWindow(const Window* window) {
  return window->Kind() == WindowKind::kEdit || HasField(window);
}

bool Model::HasField(const Window* window) {
  // The low two style bits hold the combo box's type. A CBS_DROPDOWNLIST shows its chosen item
  // without a field to type in, so it has no text selection to manage.
  return window->Kind() == WindowKind::kComboBox && (window->Style() & 0x3U) != CBS_DROPDOWNLIST;
}

HWND Model::CreateDialogWindow(const DialogTemplate& tmpl, HWND owner) {
  // The control kinds are all checked before anything is built, so a refused template leaves no
  // window registered.
  for (const ControlTemplate& control : tmpl.controls) {
    if (KindOf(control.kind) == WindowKind::kDialog) {
      return nullptr;
    }
  }
  std::unique_ptr<Window> dialog(new Window());
  dialog->kind_ = WindowKind::kDialog;
  dialog->id_ = static_cast<int>(tmpl.id);
  // A dialog starts hidden whatever its template says. SetVisible returns early when nothing
  // changes, so a dialog created visible would never enter the activation list.
  dialog->style_ = tmpl.style & ~WS_VISIBLE;
  dialog->ex_style_ = tmpl.ex_style;
  dialog->text_ = tmpl.caption;
  dialog->x_ = tmpl.x;
  dialog->y_ = tmpl.y;
  dialog->cx_ = tmpl.cx;
  dialog->cy_ = tmpl.cy;
  dialog->owner_ = owner;
  // The dialog keeps its own copy of the template, so the caller's may go away after creation.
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
    // This plain pointer stays good when the dialog's unique_ptr is moved into the list below,
    // because the window itself does not move.
    child->parent_ = dialog.get();
    if (child->kind_ == WindowKind::kStaticIcon) {
      child->big_icon_ = LoadIcon(control.icon);
    } else {
      child->text_ = control.text;
    }
    // children_ holds plain pointers in template order, which is also the tab order;
    // owned_children_ holds the ownership. Both have to be filled for each control.
    dialog->children_.push_back(child.get());
    Live().insert(child.get());
    dialog->owned_children_.push_back(std::move(child));
  }
  // The handle is taken before the unique_ptr is moved away, after which dialog would be null.
  HWND result = dialog.get();
  Live().insert(result);
  Dialogs().push_back(std::move(dialog));
  return result;
}

// Takes the dialog out of every list that refers to it before its memory goes. A handle that is
// null or already freed is ignored, so a second call does nothing.
void Model::FreeDialogWindow(HWND dialog) {
  if (!IsLive(dialog)) {
    return;
  }
  // The controls go with their dialog, so their handles must stop being live as well.
  for (HWND child : dialog->children_) {
    Live().erase(child);
  }
  Live().erase(dialog);
  auto& activation = Activation();
  activation.erase(std::remove(activation.begin(), activation.end(), dialog), activation.end());
  // Dialogs owned by this one live on without an owner; otherwise the walk up the owners in
  // LastActivePopup would follow a pointer to freed memory.
  for (auto& other : Dialogs()) {
    if (other->owner_ == dialog) {
      other->owner_ = nullptr;
    }
  }
  auto& dialogs = Dialogs();
  const auto it = std::find_if(dialogs.begin(), dialogs.end(),
                               [&](const std::unique_ptr<Window>& w) { return w.get() == dialog; });
  if (it != dialogs.end()) {
    // Ownership is moved out first, so the window is destroyed at the end of this block, when the
    // list no longer has an entry for it.
    std::unique_ptr<Window> doomed = std::move(*it);
    dialogs.erase(it);
  }
}

// Compares the address alone, so it may be asked about a window that has been freed. Null, or no
// current state, gives false.
bool Model::IsLive(const Window* window) {
  ModelState* state = ModelState::Current();
  return window != nullptr && state != nullptr && state->Data().live.contains(window);
}

void Model::SetText(HWND window, std::string text) {
  Change(window, &Window::text_, std::move(text), &ViewObserver::OnTextChanged);
}

void Model::SetSelection(HWND window, TextSelection selection) {
  Change(window, &Window::selection_, selection, &ViewObserver::OnSelectionChanged);
}

void Model::SetTextAndSelection(HWND window, std::string text, TextSelection selection) {
  // The new selection is stored before the text is announced, so an observer of the text change
  // does not see the old selection against the new text. The old value is kept to tell whether the
  // selection needs a notice of its own.
  const TextSelection before = window->selection_;
  window->selection_ = selection;
  SetText(window, std::move(text));
  if (before != selection) {
    ForEachObserver([&](ViewObserver& o) { o.OnSelectionChanged(window); });
  }
}

void Model::SetCheck(HWND window, int state) {
  Change(window, &Window::check_, state, &ViewObserver::OnCheckChanged);
}

void Model::SetPushed(HWND button, bool pushed) {
  Change(button, &Window::pushed_, pushed, &ViewObserver::OnPushedChanged);
}

void Model::SetEnabled(HWND window, bool enabled) {
  if (window->IsEnabled() == enabled) {
    return;
  }
  // The style is changed before the observers are called, so they read the new state from the
  // window.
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
  // Showing a dialog moves it to the end of the list and so makes it active. Hiding takes it out,
  // and the one before it becomes active: with A and then B shown, hiding B leaves A. This is done
  // before the notices, so ActiveWindow is already right for observers.
  if (window->kind_ == WindowKind::kDialog) {
    activation.erase(std::remove(activation.begin(), activation.end(), window), activation.end());
    if (visible) {
      activation.push_back(window);
    }
  }
  ForEachObserver([&](ViewObserver& o) { o.OnVisibleChanged(window); });
  if (!visible && window->parent_ != nullptr && window->parent_->focus_ == window) {
    ClearFocus(window->parent_);
  }
}

// Gives the focus to a control if it can take it: it must be enabled and visible, sit in an
// enabled dialog and not be a static. On refusal the old focus stays.
bool Model::SetFocus(HWND control, bool select_all) {
  HWND dialog = control->parent_;
  if (dialog == nullptr || !control->IsEnabled() || !control->IsVisible() || !dialog->IsEnabled()) {
    return false;
  }
  if (control->kind_ == WindowKind::kStaticText || control->kind_ == WindowKind::kStaticIcon) {
    return false;
  }
  if (dialog->focus_ != control) {
    // A combo box losing the focus closes its list first, while it is still the focused control.
    if (dialog->focus_ != nullptr && dialog->focus_->kind_ == WindowKind::kComboBox) {
      SetDroppedDown(dialog->focus_, false);
    }
    dialog->focus_ = control;
    ForEachObserver([&](ViewObserver& o) { o.OnFocusChanged(dialog, control); });
  }
  // This runs even when the control already had the focus, so asking again with select_all selects
  // the text anew.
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

void Model::SaveFocus(HWND dialog) {
  // Without a focus the earlier saved one is left alone, so calling this twice does not lose what
  // the first call saved.
  HWND focus = dialog->focus_;
  if (focus == nullptr) {
    return;
  }
  dialog->saved_focus_ = focus;
  if (focus->kind_ == WindowKind::kComboBox) {
    SetDroppedDown(focus, false);
  }
  ClearFocus(dialog);
}

void Model::RestoreFocus(HWND dialog) {
  // The saved handle is cleared as it is read, so it is used once. It may name a window freed
  // since, so IsLive has to come before its parent is read.
  HWND saved = std::exchange(dialog->saved_focus_, nullptr);
  if (saved != nullptr && IsLive(saved) && saved->parent_ == dialog) {
    // SetFocus may still refuse, for instance when the control was disabled meanwhile; the dialog
    // then has no focus. The text selection is kept as it was.
    SetFocus(saved, false);
  }
}

void Model::SetCurSel(HWND combo, int index) {
  Change(combo, &Window::cur_sel_, index, &ViewObserver::OnCurSelChanged);
}

void Model::SetDroppedDown(HWND combo, bool open) {
  Change(combo, &Window::dropped_down_, open, &ViewObserver::OnDropDownChanged);
}

void Model::SetIconic(HWND dialog, bool iconic) {
  if (dialog->iconic_ == iconic) {
    return;
  }
  // The flag and the WS_MINIMIZE bit say the same thing and must change together, before the
  // observers look.
  dialog->iconic_ = iconic;
  dialog->style_ = iconic ? (dialog->style_ | WS_MINIMIZE) : (dialog->style_ & ~WS_MINIMIZE);
  ForEachObserver([&](ViewObserver& o) { o.OnIconicChanged(dialog); });
}

void Model::SetClientSize(HWND dialog, int width, int height) {
  // Negative sizes become 0. No observer is told of a new client size.
  dialog->client_cx_ = std::max(width, 0);
  dialog->client_cy_ = std::max(height, 0);
}

void Model::FinishPaint(HWND window, const PaintRecord& record) {
  window->last_paint_ = record;
  // Observers get the record stored in the window, not the caller's argument.
  ForEachObserver([&](ViewObserver& o) { o.OnPainted(window, window->last_paint_); });
}

HDC Model::BeginPaint(HWND window) {
  // The window owns the device context; the returned pointer is good until EndPaint, or until
  // another BeginPaint on this window replaces it.
  window->paint_dc_ = std::make_unique<DeviceContext>(window);
  return window->paint_dc_.get();
}

bool Model::EndPaint(HWND window, HDC dc) {
  // Accepts just the context that BeginPaint last handed out for this window, so a stray or
  // repeated call returns false and records nothing.
  if (window->paint_dc_ == nullptr || window->paint_dc_.get() != dc) {
    return false;
  }
  // Taken out of the window before the observers run, so they find no paint in progress; the
  // context lives until this function returns, long enough for its record to be read.
  const std::unique_ptr<DeviceContext> done = std::move(window->paint_dc_);
  FinishPaint(window, done->Record());
  return true;
}

void Model::Prepare(HWND dialog, WNDPROC proc, LPARAM param, bool modal) {
  dialog->proc_ = proc;
  dialog->user_data_ = param;
  dialog->modal_run_ = modal;
}

void Model::EndModalRun(HWND dialog) { dialog->modal_run_ = false; }

LONG_PTR Model::GetLongPtr(HWND window, int index) {
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc_);
    case GWLP_USERDATA:
      return window->user_data_;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(window->Style());
    default:
      return 0;
  }
}

// Returns the old value, as the Windows call does. An index not listed, GWL_STYLE among them,
// changes nothing and returns 0.
LONG_PTR Model::SetLongPtr(HWND window, int index, LONG_PTR value) {
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(window->proc_);
      window->proc_ = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_USERDATA:
      previous = window->user_data_;
      window->user_data_ = value;
      break;
    default:
      break;
  }
  return previous;
}

void Model::AppendMenuItem(HWND window, MenuItem item) {
  window->system_menu_.push_back(std::move(item));
  ForEachObserver([&](ViewObserver& o) { o.OnSystemMenuChanged(window); });
}

void Model::RevertSystemMenu(HWND window) {
  std::vector<MenuItem> standard = StandardSystemMenu();
  // An unchanged menu is left alone, so observers are told only when the entries really differ.
  if (window->system_menu_ == standard) {
    return;
  }
  window->system_menu_ = std::move(standard);
  ForEachObserver([&](ViewObserver& o) { o.OnSystemMenuChanged(window); });
}

// Applies a user's edit and returns the notification code for the caller to send. With `whole` the
// text replaces everything and the selection is ignored; otherwise it replaces the selected range.
// The caret ends after the new text.
WORD Model::UserEdit(HWND control, std::string_view text, bool whole) {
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
  // Must come before the list search, which reads the updated text from the control.
  SetTextAndSelection(control, std::move(updated), {caret, caret});
  if (control->kind_ == WindowKind::kComboBox) {
    // The list follows the field only while it is open.
    const int match = control->dropped_down_ && !control->text_.empty()
                          ? FindItem(control->items_, -1, control->text_, false)
                          : -1;
    // With an open list of "Tokyo" and "Osaka", typing "Os" selects item 1. A closed list, an
    // empty field or no match gives -1, so the earlier list selection is dropped.
    SetCurSel(control, match);
    return CBN_EDITCHANGE;
  }
  return EN_CHANGE;
}

void Model::ToggleAutoCheck(HWND button) {
  // Acts on the automatic styles alone; a check box of another type keeps its state, and so does a
  // push button.
  if (button->kind_ == WindowKind::kCheckBox) {
    const DWORD type = button->style_ & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX) {
      // A state other than checked, including the indeterminate one, becomes checked.
      SetCheck(button, button->check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (type == BS_AUTO3STATE) {
      // Goes round unchecked 0, checked 1, indeterminate 2 and back to 0.
      SetCheck(button, (button->check_ + 1) % 3);
    }
  }
}

HWND Model::NextTabItem(HWND dialog, HWND from, bool previous) {
  const std::vector<HWND>& children = dialog->children_;
  const int count = static_cast<int>(children.size());
  if (count == 0) {
    return nullptr;
  }
  int at = -1;
  if (from != nullptr) {
    const auto it = std::find(children.begin(), children.end(), from);
    // A `from` that is not a child of the dialog is treated like no starting point.
    at = it == children.end() ? -1 : static_cast<int>(it - children.begin());
  }
  if (at < 0) {
    at = previous ? 0 : count - 1;  // so that the first step lands on an end
  }
  // Running up to count brings the search back to the starting control last, so a lone tab stop is
  // its own successor. Null means that no control qualifies.
  for (int n = 1; n <= count; ++n) {
    // Going backwards, at - n can be as low as -count, and adding twice the count keeps the
    // remainder from being negative. With 4 children, from 0 the first step gives (0 - 1 + 8) % 4
    // = 3.
    const int index = previous ? (at - n + count * 2) % count : (at + n) % count;
    HWND candidate = children[static_cast<std::size_t>(index)];
    if ((candidate->style_ & WS_TABSTOP) != 0 && candidate->IsEnabled() && candidate->IsVisible()) {
      return candidate;
    }
  }
  return nullptr;
}

HWND Model::ActiveWindow() {
  // Asks for the current state without requiring one, so the answer is null when there is no state
  // or no dialog is shown.
  ModelState* state = ModelState::Current();
  if (state == nullptr || state->Data().activation.empty()) {
    return nullptr;
  }
  return state->Data().activation.back();
}

HWND Model::LastActivePopup(HWND top) {
  const auto& activation = Activation();
  // Goes from the most recently active dialog back and climbs its owners until it meets `top`. If
  // M owns D, D owns E, and they were shown in that order, M gives E. `top` matches itself, and is
  // also the answer when nothing belongs to it.
  for (auto it = activation.rbegin(); it != activation.rend(); ++it) {
    for (HWND w = *it; w != nullptr; w = w->owner_) {
      if (w == top) {
        return *it;
      }
    }
  }
  return top;
}

void ForEachObserver(const std::function<void(ViewObserver&)>& fn) {
  ModelState* state = ModelState::Current();
  if (state == nullptr) {
    return;
  }
  // Works on a copy, since a callback may add or remove observers and so upset a loop over the
  // list itself. An observer added meanwhile is not called in this round.
  const std::vector<ViewObserver*> observers = state->Data().observers;
  for (ViewObserver* observer : observers) {
    // The list may change meanwhile (and the state go): an observer removed
    // is no longer called.
    ModelState* now = ModelState::Current();
    if (now == nullptr) {
      return;
    }
    const auto& current = now->Data().observers;
    // Looked up afresh before each call, because an observer removed by an earlier callback may
    // already be destroyed; only its address is compared until it is found.
    if (std::find(current.begin(), current.end(), observer) != current.end()) {
      fn(*observer);
    }
  }
}

}  // namespace detail

}  // namespace platform
