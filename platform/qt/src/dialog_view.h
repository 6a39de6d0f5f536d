// The view of one model dialog: its window and one widget per control,
// mirroring the model's state onto them and turning the input they get into
// the model's user actions.
#pragma once

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <map>
#include <string>

#include "platform/qt/dialog_units.h"
#include "platform/types.h"
#include "platform/window.h"

class QKeyEvent;
class QInputMethodEvent;
class QMenu;
class QMouseEvent;
class QWidget;

namespace platform::qt::detail {

class ViewCore;
class DialogWindow;
class TextField;
class ComboBox;

inline bool IsCombo(HWND window) {
  return window != nullptr && window->Kind() == WindowKind::kComboBox;
}

inline bool IsTextWindow(HWND window) {
  return window != nullptr && (window->Kind() == WindowKind::kEdit ||
                               (IsCombo(window) && (window->Style() & 0x3U) != CBS_DROPDOWNLIST));
}

class DialogView : public QObject {
 public:
  // Builds the window and the controls of `dialog`, hidden. `modal`: the
  // dialog runs modally (its window blocks the others while shown).
  DialogView(ViewCore& core, HWND dialog, bool modal);
  DialogView(const DialogView&) = delete;
  DialogView& operator=(const DialogView&) = delete;
  ~DialogView() override;

  [[nodiscard]] HWND Dialog() const { return dialog_; }
  [[nodiscard]] DialogWindow* Window() const { return window_; }
  [[nodiscard]] QWidget* WidgetOf(HWND control) const;
  [[nodiscard]] const BaseUnits& Base() const { return base_; }
  [[nodiscard]] const QFont& Font() const { return font_; }

  // The model window is gone: no more calls into the model. With `now`, the
  // window is deleted at once, else when the event loop gets to it.
  void Detach(bool now);

  // ---- The model's changes ----
  void SyncText(HWND window);
  void SyncSelection(HWND window);
  void SyncCheck(HWND window);
  void SyncEnabled(HWND window);
  void SyncVisible(HWND window);
  // The keyboard focus to the model's focused control (or the window).
  void ApplyFocus();
  // Puts a dialog that is about to show for the first time where the
  // toolkit puts a dialog whose template gives no place: centred over its
  // owner, kept inside the owner's screen's work area; centred in that work
  // area when there is no owner or the owner is minimized or hidden.
  void PlaceBeforeFirstShow();
  void InsertItem(HWND combo, int index);
  void RemoveItem(HWND combo, int index);
  void ClearItems(HWND combo);
  void SyncCurSel(HWND combo);
  void SyncDropDown(HWND combo);
  void SyncIcon();
  void SyncIconic();

  // ---- From the window ----
  void CloseRequested();
  void WindowStateChanged(bool minimized);
  // Paints the minimized window through the model; false when not minimized.
  bool PaintIconic(QWidget& window);
  // The window's own system menu at `global`; a choice goes to the model.
  void OpenSystemMenu(QPoint global);
  void DropDownRequested(HWND combo, bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControl(HWND control);
  void Register(QObject* object, HWND control);
  [[nodiscard]] HWND ControlOf(const QObject* object) const;
  [[nodiscard]] TextField* FieldOf(HWND control) const;
  [[nodiscard]] ComboBox* ComboOf(HWND control) const;
  // Puts the model's text and selection into an edit or combo field.
  void SyncField(HWND control);

  // The text window a key or character typed at `control` is for.
  [[nodiscard]] HWND TextTarget(HWND control) const;
  void HandleKey(HWND control, const QKeyEvent& event);
  void HandleInputMethod(HWND control, const QInputMethodEvent& event);
  bool HandleMouse(QObject* watched, HWND control, QMouseEvent& event);
  bool HandleListEvent(QObject* watched, QEvent* event);
  bool HandleMenuKey(const QKeyEvent& event);
  // Types `text` into `control` one character at a time, as keystrokes.
  void TypeText(HWND control, const QString& text);
  // Whether a field may take `text` as its new text (fields that do not
  // scroll take no more than fits).
  [[nodiscard]] bool FieldTakes(HWND control, const QString& text) const;
  void Paste(HWND control);
  void Copy(HWND control) const;
  void DeliverPreedit(TextField* field, const QInputMethodEvent& event, bool keep);

  template <class Action>
  void Dispatch(Action&& action);

  ViewCore& core_;
  HWND dialog_;
  bool modal_;
  bool detached_ = false;
  bool placed_ = false;  // placed before its first show
  QFont font_;
  BaseUnits base_;
  QPointer<DialogWindow> window_;
  std::map<HWND, QWidget*> widgets_;
  std::map<const QObject*, HWND> controls_;  // every watched object to its control
  std::map<const QObject*, HWND> lists_;     // combo lists (view, viewport, popup)
  // A mouse drag: the button pressed, or the selection's anchor in a field.
  HWND pressed_ = nullptr;
  int anchor_ = 0;
  // The list was opened by a press on its button; that press's release is
  // still to come.
  bool release_opened_ = false;
  // The system menu while it is open, and the access key pressed in it.
  QMenu* menu_ = nullptr;
  char menu_key_ = 0;
  // An input method event the view itself hands to a field.
  bool delivering_ = false;
};

}  // namespace platform::qt::detail
