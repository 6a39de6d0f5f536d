// What the model tells a view, and what runs modal loops for it:
//
//  (a) ViewObserver: the model calls it on every change a user could see.
//      Observers are told after the change, synchronously, on the GUI
//      thread; they read the new state from the window (window.h) and must
//      not change the model from inside a callback.
//  (b) ModalHost: runs modal loops and shows message boxes. One host is
//      installed in the model state (model_state.h).
//  (c) Desktop: what the model needs of the desktop it runs on: the
//      clipboard, the beep, and how wide a text is drawn in a field. A view
//      installs its own; without one the model uses a MemoryDesktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modal_host.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// The window styles of a message box's window: a caption with the system
// menu and its close box, no minimize or maximize box, no sizing border.
inline constexpr DWORD kMessageBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// A message box as the framework asks for it.
struct MessageBoxInfo {
  HWND owner = nullptr;  // disabled while the box is open; nullptr when none
  std::string text;      // code page 932
  std::string caption;   // code page 932
  UINT type = MB_OK;     // MB_OK... | MB_ICON... | MB_DEFBUTTON...
};

// ---- (a) Observer ----------------------------------------------------------

class ViewObserver {
 public:
  virtual ~ViewObserver() = default;

  // A dialog and all its controls were created from `dialog->Template()`,
  // hidden, before its initialisation runs. Create one widget per control of
  // dialog->Children() (template order): Kind(), X()/Y()/Width()/Height() in
  // dialog units, Style(), ExStyle(), Text(), IsEnabled(), IsVisible(),
  // GetIcon(ICON_BIG) for a static icon; the font is Template()->font.
  virtual void OnDialogCreated(HWND /*dialog*/) {}
  // A dialog is about to be destroyed, with its controls; the handles are
  // still valid during the call and invalid after it.
  virtual void OnDialogDestroyed(HWND /*dialog*/) {}
  // EndDialog was called: the modal run of `dialog` is over (the host's loop
  // for it should return).
  virtual void OnDialogEnded(HWND /*dialog*/, INT_PTR /*result*/) {}

  // Text() changed: a dialog's caption, a control's text, a combo box's field.
  virtual void OnTextChanged(HWND /*window*/) {}
  // A check box's CheckState() changed.
  virtual void OnCheckChanged(HWND /*window*/) {}
  // A push button's or check box's pushed look changed (IsPushed).
  virtual void OnPushedChanged(HWND /*button*/) {}
  // IsEnabled() changed (controls and dialogs).
  virtual void OnEnabledChanged(HWND /*window*/) {}
  // IsVisible() changed. For a dialog this is its being shown or hidden.
  virtual void OnVisibleChanged(HWND /*window*/) {}
  // The keyboard focus in `dialog` moved to `focus` (nullptr: no control).
  virtual void OnFocusChanged(HWND /*dialog*/, HWND /*focus*/) {}
  // Selection() of an edit or of a combo box's field changed.
  virtual void OnSelectionChanged(HWND /*window*/) {}

  // A combo box's list got an item at `index` (Items()[index]).
  virtual void OnListItemAdded(HWND /*combo*/, int /*index*/) {}
  // A combo box's list item `index` was removed.
  virtual void OnListItemRemoved(HWND /*combo*/, int /*index*/) {}
  // A combo box's list was emptied.
  virtual void OnListCleared(HWND /*combo*/) {}
  // A combo box's CurSel() changed.
  virtual void OnCurSelChanged(HWND /*combo*/) {}
  // A combo box's drop-down list opened or closed (IsDroppedDown()).
  virtual void OnDropDownChanged(HWND /*combo*/) {}

  // A dialog's GetIcon(which) changed (which: ICON_BIG or ICON_SMALL).
  virtual void OnIconChanged(HWND /*dialog*/, WPARAM /*which*/) {}
  // A dialog's SystemMenu() changed.
  virtual void OnSystemMenuChanged(HWND /*dialog*/) {}
  // A dialog's IsIconic() changed.
  virtual void OnIconicChanged(HWND /*dialog*/) {}
  // The user asked for the context menu of an edit or a combo box's field
  // (UserContextMenu, Shift+F10, the Menu key): show EditMenu(control) and
  // pass the choice to UserEditMenuCommand or UserEditMenuKey (view.h).
  virtual void OnContextMenu(HWND /*control*/) {}
  // The dialog's default handling asks for its system menu to be shown: at
  // `where` (MAKELPARAM(x, y), screen pixels), or, for -1, where the
  // keyboard opens it (at the window's top left corner). The view shows it
  // after the call and hands the choice to UserSystemCommand or
  // UserSystemMenuKey.
  virtual void OnSystemMenuRequested(HWND /*dialog*/, LPARAM /*where*/) {}
  // SC_MOVE reached the dialog's default handling: the window system is to
  // let the user move the window, with the keys and the mouse.
  virtual void OnMoveRequested(HWND /*dialog*/) {}
  // A painting of `window` ended; `record` is what it drew (also LastPaint()).
  virtual void OnPainted(HWND /*window*/, const PaintRecord& /*record*/) {}

  // A message box opens (before the host shows it) and closes with `result`.
  virtual void OnMessageBoxOpened(const MessageBoxInfo& /*box*/) {}
  virtual void OnMessageBoxClosed(const MessageBoxInfo& /*box*/, int /*result*/) {}
};

// Observers are kept in the order added; each is called for every change.
// An observer must be removed before it is destroyed.
void AddViewObserver(ViewObserver* observer);
void RemoveViewObserver(ViewObserver* observer);

// ---- (b) Modal host --------------------------------------------------------

class ModalHost {
 public:
  virtual ~ModalHost() = default;
  // Runs the modal loop of `dialog`, which has been created, initialised and
  // shown: turns the user's input into user actions (below) until its modal
  // run is over (dialog->InModalRun() is false; OnDialogEnded tells when), then
  // returns. Runs nest: a handler may open a message box or another dialog.
  virtual void RunModal(HWND dialog) = 0;
  // Shows a message box and returns the button pressed: IDOK, IDCANCEL,
  // IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE, one that `type` offers
  // (MB_OK... | MB_ICON... | MB_DEFBUTTON...). The framework has disabled
  // `owner` (nullptr: none) already and enables it afterwards.
  virtual int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT type) = 0;
};

// Installs the host of the current model state (nullptr: none) and returns
// the one before; GetModalHost (modal_host.h) gives it.
ModalHost* SetModalHost(ModalHost* host);

// ---- (c) Desktop -----------------------------------------------------------

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The clipboard's text (CF_TEXT: code page 932, as the desktop's own text
  // converts); nullopt when it holds no text.
  virtual std::optional<std::string> ClipboardText() = 0;
  // Puts `text` (code page 932) on the clipboard as its only content.
  virtual void SetClipboardText(std::string_view text) = 0;
  // MessageBeep(type): the sound of a refused key.
  virtual void Beep(UINT type) = 0;
  // Whether `text` (code page 932) fits the visible width of the edit or
  // combo box field `control`, drawn in its font.
  virtual bool TextFits(HWND control, std::string_view text) = 0;
};

// A desktop of its own, for tests and for a model without a view: a
// clipboard in memory, the beeps counted, and a fixed width rule (below).
class MemoryDesktop final : public Desktop {
 public:
  std::optional<std::string> ClipboardText() override { return clipboard; }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }
  void Beep(UINT type) override { beeps.push_back(type); }
  // A field is its template width at the base units 7 x 13 (7 pixels for 4
  // dialog units), less 6 pixels of frame and margins and, in a combo box,
  // 17 pixels of the list's button; a single-byte character takes 7
  // pixels, a double-byte one 14.
  bool TextFits(HWND control, std::string_view text) override;

  std::optional<std::string> clipboard;  // nullopt: no text on it
  std::vector<UINT> beeps;               // every Beep's type, in order
};

// Installs the desktop of the current model state (nullptr: the state's own
// MemoryDesktop) and returns the one before (nullptr when it was that one).
Desktop* SetDesktop(Desktop* desktop);
// The installed desktop, else the current state's MemoryDesktop; throws
// std::logic_error with no current state.
Desktop& GetDesktop();
// The current state's own MemoryDesktop (whether or not another is
// installed); throws std::logic_error with no current state.
MemoryDesktop& StateDesktop();

}  // namespace platform
