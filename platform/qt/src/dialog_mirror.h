// Mirrors a model dialog's state onto its widgets: each change the model
// reports is copied onto the widget that stands for the window, with the
// widget's own signals blocked. Nothing here calls into the model.
#pragma once

#include "dialog_widgets.h"

namespace platform::qt::detail {

class DialogMirror {
 public:
  explicit DialogMirror(DialogWidgets& widgets) : widgets_(widgets) {}

  // A newly built control takes the model's text, check state and list.
  void Fill(HWND control);

  void SyncText(HWND window);
  void SyncSelection(HWND window);
  void SyncCheck(HWND window);
  // A button shown pushed while the model's is (the mouse held on it).
  void SyncPushed(HWND window);
  void SyncEnabled(HWND window);
  void SyncVisible(HWND window);
  // Puts the model's text and selection into an edit or combo field.
  void SyncField(HWND control);
  // The keyboard focus to the model's focused control (or the window).
  void ApplyFocus();
  void InsertItem(HWND combo, int index);
  void RemoveItem(HWND combo, int index);
  void ClearItems(HWND combo);
  void SyncCurSel(HWND combo);
  void SyncDropDown(HWND combo);
  // The model's icons become the window's icon, at once if it is shown,
  // else when it is: a dialog sets its icons one by one before it shows,
  // and the window's icon is built once for them.
  void SyncIcon();
  void SyncIconic();

 private:
  // Puts a dialog that is about to show for the first time where the
  // toolkit puts a dialog whose template gives no place: its frame, title
  // bar included, centred over its owner's frame, kept inside the owner's
  // screen's work area; centred in that work area when there is no owner or
  // the owner is minimized or hidden.
  void PlaceBeforeFirstShow();
  void ApplyIcon();

  DialogWidgets& widgets_;
  bool placed_ = false;      // placed before its first show
  bool icon_stale_ = false;  // the model's icons changed while hidden
};

}  // namespace platform::qt::detail
