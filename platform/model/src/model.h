// Inside the window model: the operations that change windows (each tells
// the observers), the windows' own class behaviour, and the bookkeeping of
// live windows, activation and the message being handled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/observer.h"
#include "platform/resources.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform::detail {

// Calls `fn` for every installed observer (a copy of the list, so observers
// may come and go meanwhile).
void ForEachObserver(const std::function<void(ViewObserver&)>& fn);

struct Model {
  // Creates a dialog and its controls from `tmpl`, hidden; nullptr (nothing
  // created) when a control is of no kind the model knows.
  static HWND CreateDialogWindow(const DialogTemplate& tmpl, HWND owner);
  // Frees the dialog with its controls (its handles are invalid after).
  static void FreeDialogWindow(HWND dialog);
  static bool IsLive(const Window* window);

  // Sets a dialog's window procedure, its GWLP_USERDATA and whether it is
  // created for a modal run, before any message reaches it.
  static void Prepare(HWND dialog, WNDPROC proc, LPARAM param, bool modal);
  static void EndModalRun(HWND dialog);
  static LONG_PTR GetLongPtr(HWND window, int index);
  static LONG_PTR SetLongPtr(HWND window, int index, LONG_PTR value);
  static WNDPROC Proc(HWND window) { return window->proc_; }

  static void SetText(HWND window, std::string text);
  static void SetSelection(HWND window, TextSelection selection);
  // A new text with the selection that goes with it: an observer told of
  // the text finds that selection already, then hears of the selection if
  // it changed.
  static void SetTextAndSelection(HWND window, std::string text, TextSelection selection);
  static void SetCheck(HWND window, int state);
  // A push button's or check box's pushed look, and the button of a dialog
  // the left mouse button is held for (nullptr: none).
  static void SetPushed(HWND button, bool pushed);
  static void SetHeldButton(HWND dialog, HWND button) { dialog->held_button_ = button; }
  static void SetEnabled(HWND window, bool enabled);
  static void SetVisible(HWND window, bool visible);
  // Moves the focus in the control's dialog; false (nothing changed) when
  // the control is disabled or hidden, or its dialog is disabled. With
  // `select_all`, an edit's (or combo field's) whole text gets selected.
  static bool SetFocus(HWND control, bool select_all);
  // Clears the focus of `dialog`.
  static void ClearFocus(HWND dialog);
  static void SetCurSel(HWND combo, int index);
  static void SetDroppedDown(HWND combo, bool open);
  static void SetIconic(HWND dialog, bool iconic);
  // The window system's activation of a dialog (see activation.h).
  static void SetInactive(HWND dialog, bool inactive) { dialog->inactive_ = inactive; }
  // The dialog manager's part of it: deactivated, a dialog remembers its
  // focused control and holds no focus (an open list of it closes);
  // activated, it gives the focus back to that control (nothing when it can
  // no longer take it).
  static void SaveFocus(HWND dialog);
  static void RestoreFocus(HWND dialog);
  static void SetClientSize(HWND dialog, int width, int height);
  static void FinishPaint(HWND window, const PaintRecord& record);
  // The device context of a painting between BeginPaint and EndPaint.
  static HDC BeginPaint(HWND window);
  // false when `dc` is not the window's painting in progress.
  static bool EndPaint(HWND window, HDC dc);
  // Sets one field of a window and, when that changed it, tells the
  // observers through `notify`.
  template <class T>
  static void Change(HWND window, T Window::*field, T value, void (ViewObserver::*notify)(HWND)) {
    if (window->*field == value) {
      return;
    }
    window->*field = std::move(value);
    ForEachObserver([&](ViewObserver& o) { (o.*notify)(window); });
  }
  static void ClearLastPaint(HWND window) { window->last_paint_ = {}; }
  static void AppendMenuItem(HWND window, MenuItem item);
  static void RevertSystemMenu(HWND window);

  // The changes of the user's actions; the caller sends the notification
  // (window_classes.h), which comes last.
  //
  // The user replaces the selection (or, with `whole`, the whole text) of an
  // edit or combo field with `text`: one change; returns the notification
  // due (EN_CHANGE, or CBN_EDITCHANGE for a combo box).
  static WORD UserEdit(HWND control, std::string_view text, bool whole);
  // A click on an auto check box turns its check (BN_CLICKED due).
  static void ToggleAutoCheck(HWND button);

  // The next (or previous) enabled, visible tab stop after `from` (nullptr:
  // from the start), wrapping; nullptr when there is none.
  static HWND NextTabItem(HWND dialog, HWND from, bool previous);

  // The dialog most recently shown and still visible; nullptr when none.
  static HWND ActiveWindow();
  // The most recently shown visible dialog that is `top` or owned by it
  // (directly or not); `top` itself when none.
  static HWND LastActivePopup(HWND top);

  // Whether a combo box has an edit field the user can type into.
  static bool HasField(const Window* window);
  // An edit, or a combo box with a field.
  static bool IsTextWindow(const Window* window);
  // CB_FINDSTRING / CB_FINDSTRINGEXACT over `items`: the first item after
  // `start` (-1: from the first) that begins with `text` (or, with `exact`,
  // is `text`), ASCII letters matching without regard to case, wrapping once
  // round the list; CB_ERR when none.
  static int FindItem(const std::vector<std::string>& items, int start, std::string_view text,
                      bool exact);
};

}  // namespace platform::detail
