// What a window of the model is: a dialog or one of its controls, with its
// identifier, styles, text, check state, enabling, visibility, focus, edit
// selection and combo-box list, read through the const accessors of Window.
// The functions that act on windows are win32.h's.
//
// A view reads a window's state here and learns of every change through the
// ViewObserver of observer.h; it changes the model only through the user
// actions of view.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

struct DialogTemplate;

namespace detail {
struct ComboList;
struct EditControl;
struct Model;
struct WindowClasses;
}  // namespace detail

// What a window is: a dialog, or one of the control kinds of a template.
enum class WindowKind {
  kDialog,
  kPushButton,
  kCheckBox,
  kEdit,
  kComboBox,
  kStaticText,
  kStaticIcon,
};

// One entry of a window's system menu.
struct MenuItem {
  UINT flags = MF_STRING;  // MF_STRING or MF_SEPARATOR, with MF_GRAYED etc.
  UINT id = 0;             // the WM_SYSCOMMAND command; 0 for a separator
  std::string text;        // code page 932; "&" marks the access key, "\t" the shortcut
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// One DrawIcon call made while painting.
struct DrawIconCall {
  int x = 0;
  int y = 0;
  HICON icon = nullptr;
  friend bool operator==(const DrawIconCall&, const DrawIconCall&) = default;
};

// What one painting of a window drew.
struct PaintRecord {
  bool icon_background_erased = false;  // WM_ICONERASEBKGND reached the default handling
  std::vector<DrawIconCall> icons;      // in call order
};

// A device context: painting records into it (see CPaintDC).
class DeviceContext {
 public:
  explicit DeviceContext(HWND window) : window_(window) {}
  [[nodiscard]] HWND Window() const { return window_; }
  [[nodiscard]] const PaintRecord& Record() const { return record_; }
  PaintRecord& Record() { return record_; }

 private:
  HWND window_;
  PaintRecord record_;
};

// A selection in an edit or in a combo box's field, in bytes; start == end is
// the caret alone. The caret is at `end`.
struct TextSelection {
  int start = 0;
  int end = 0;
  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// A window of the model. Only the model creates, changes and destroys
// windows; everything public here reads.
class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  [[nodiscard]] WindowKind Kind() const { return kind_; }
  // The control identifier; for a dialog, its template number.
  [[nodiscard]] int Id() const { return id_; }
  // WS_*, and the class styles (BS_*, ES_*, CBS_*, SS_*, DS_*). WS_VISIBLE and
  // WS_DISABLED follow the window's current visibility and enabling.
  [[nodiscard]] DWORD Style() const { return style_; }
  [[nodiscard]] DWORD ExStyle() const { return ex_style_; }
  // A dialog's caption, a control's text, a combo box's field; code page 932.
  [[nodiscard]] const std::string& Text() const { return text_; }
  // Position and size in dialog units, from the template.
  [[nodiscard]] int X() const { return x_; }
  [[nodiscard]] int Y() const { return y_; }
  [[nodiscard]] int Width() const { return cx_; }
  [[nodiscard]] int Height() const { return cy_; }

  // A control's dialog; nullptr for a dialog.
  [[nodiscard]] HWND Parent() const { return parent_; }
  // A dialog's owner (disabled while this dialog runs modally); nullptr if none.
  [[nodiscard]] HWND Owner() const { return owner_; }
  // A dialog's controls in template order (= creation order = tab order).
  [[nodiscard]] const std::vector<HWND>& Children() const { return children_; }
  // The dialog's template (font, caption, ...); nullptr for a control.
  [[nodiscard]] const DialogTemplate* Template() const { return template_.get(); }
  // The control with identifier `id` among a dialog's controls, the first in
  // template order; nullptr when none.
  [[nodiscard]] HWND FindChild(int id) const;

  // This window's own enabling and visibility (not its parent's).
  [[nodiscard]] bool IsEnabled() const { return (style_ & WS_DISABLED) == 0; }
  [[nodiscard]] bool IsVisible() const { return (style_ & WS_VISIBLE) != 0; }
  // Whether the user can act on this window: it and its dialog are enabled
  // and visible.
  [[nodiscard]] bool AcceptsInput() const;

  // A check box's state: BST_UNCHECKED, BST_CHECKED (or BST_INDETERMINATE for
  // a three-state box).
  [[nodiscard]] int CheckState() const { return check_; }
  // An edit's selection, or that of a combo box's field.
  [[nodiscard]] TextSelection Selection() const { return selection_; }
  // Whether an edit (or a combo box's field) can undo its last change
  // (EM_CANUNDO).
  [[nodiscard]] bool CanUndo() const { return undo_inserted_ > 0 || !undo_text_.empty(); }
  // A combo box's list items in list order, code page 932.
  [[nodiscard]] const std::vector<std::string>& Items() const { return items_; }
  // A combo box's current selection in its list, -1 when none. While the
  // list is open this is its highlighted item, as CB_GETCURSEL gives it.
  [[nodiscard]] int CurSel() const { return cur_sel_; }
  // Whether a combo box's drop-down list is open (the one open state: a
  // view shows its list exactly while this is true).
  [[nodiscard]] bool IsDroppedDown() const { return dropped_down_; }
  // Whether this push button is the dialog's default button (BS_DEFPUSHBUTTON).
  [[nodiscard]] bool IsDefaultButton() const;

  // Whether a push button or check box shows pushed: the left mouse button
  // went down on it and is held with the mouse over it (UserButtonDown).
  [[nodiscard]] bool IsPushed() const { return pushed_; }
  // A dialog's button the left mouse button went down on and is still held
  // for, pushed or not (it has the mouse until the release); nullptr when
  // none.
  [[nodiscard]] HWND HeldButton() const { return held_button_; }

  // A dialog's control with the keyboard focus; nullptr when none.
  [[nodiscard]] HWND Focus() const { return focus_; }
  // A dialog's icons (ICON_BIG, ICON_SMALL) as set by WM_SETICON; a static
  // icon's picture under ICON_BIG.
  [[nodiscard]] HICON GetIcon(WPARAM which) const {
    return which == ICON_SMALL ? small_icon_ : big_icon_;
  }
  // Whether a dialog is minimized.
  [[nodiscard]] bool IsIconic() const { return iconic_; }
  // Whether the window system has deactivated the dialog (UserActivate,
  // minimising): it holds no focus then, and gives the one it remembered
  // back when activated.
  [[nodiscard]] bool IsInactive() const { return inactive_; }
  // The control a deactivated dialog gives the focus back to; nullptr when none.
  [[nodiscard]] HWND SavedFocus() const { return saved_focus_; }
  // Whether the window has a system menu (WS_SYSMENU), and its entries.
  [[nodiscard]] bool HasSystemMenu() const { return (style_ & WS_SYSMENU) != 0; }
  [[nodiscard]] const std::vector<MenuItem>& SystemMenu() const { return system_menu_; }
  // The client area in pixels: what the view reported, else the template size
  // converted with the base units 7 x 13 (a 9-point Japanese gothic at 96 dpi).
  [[nodiscard]] RECT ClientRect() const;
  // What the last painting of the window drew.
  [[nodiscard]] const PaintRecord& LastPaint() const { return last_paint_; }
  // Whether a dialog was created for a modal run that EndDialog has not
  // ended yet.
  [[nodiscard]] bool InModalRun() const { return modal_run_; }

 private:
  friend struct detail::ComboList;
  friend struct detail::EditControl;
  friend struct detail::Model;
  friend struct detail::WindowClasses;
  Window() = default;

  WindowKind kind_ = WindowKind::kDialog;
  int id_ = 0;
  DWORD style_ = 0;
  DWORD ex_style_ = 0;
  std::string text_;
  int x_ = 0;
  int y_ = 0;
  int cx_ = 0;
  int cy_ = 0;
  HWND parent_ = nullptr;
  HWND owner_ = nullptr;
  std::vector<HWND> children_;
  std::vector<std::unique_ptr<Window>> owned_children_;
  std::shared_ptr<const DialogTemplate> template_;
  int check_ = BST_UNCHECKED;
  bool pushed_ = false;
  HWND held_button_ = nullptr;
  TextSelection selection_;
  // The one-level undo of an edit: the text the last change deleted, where
  // it stood, and how many bytes that change inserted there.
  std::string undo_text_;
  int undo_position_ = 0;
  int undo_inserted_ = 0;
  std::vector<std::string> items_;
  int cur_sel_ = -1;
  bool dropped_down_ = false;
  // While the list is open: the field, its selection and the list's
  // selection as they were before it opened (Escape puts them back), and
  // the item highlighted when it opened (a click outside goes back to it).
  std::string drop_text_;
  TextSelection drop_selection_;
  int drop_cur_sel_ = -1;
  int drop_opened_at_ = -1;
  HWND focus_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  bool iconic_ = false;
  bool inactive_ = false;
  HWND saved_focus_ = nullptr;
  std::vector<MenuItem> system_menu_;
  int client_cx_ = -1;  // reported by a view; -1 until then
  int client_cy_ = -1;
  PaintRecord last_paint_;
  std::unique_ptr<DeviceContext> paint_dc_;  // between BeginPaint and EndPaint
  WNDPROC proc_ = nullptr;
  LONG_PTR user_data_ = 0;
  bool modal_run_ = false;
};

}  // namespace platform
