// Turns the input a model dialog's window and widgets get into the model's
// user actions: keys, typed and pasted text, input method text, mouse
// clicks and drags, the combo box lists and the system menu. The widgets
// themselves never act on it; what the model makes of it comes back through
// the mirror.
#pragma once

#include <QObject>
#include <QPoint>

#include "dialog_widgets.h"
#include "dispatcher.h"
#include "widgets.h"

class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;

namespace platform::qt::detail {

class DialogMirror;

class DialogInput final : public QObject, public WidgetInput {
 public:
  // Calls into the model go through `dispatcher`; `mirror` shows the model's
  // text again where the field showed something else meanwhile.
  DialogInput(DialogWidgets& widgets, DialogMirror& mirror, Dispatcher& dispatcher)
      : widgets_(widgets), mirror_(mirror), dispatcher_(dispatcher) {}
  DialogInput(const DialogInput&) = delete;
  DialogInput& operator=(const DialogInput&) = delete;
  ~DialogInput() override = default;

  // ---- WidgetInput ----
  void CloseRequested() override;
  void WindowStateChanged(bool minimized) override;
  void WindowActivated(bool active) override;
  bool PaintIconic(QWidget& window) override;
  void OpenSystemMenu(QPoint global) override;
  void DropDownRequested(HWND combo, bool open) override;

  // The model asks for the context menu of `control` (OnContextMenu): it
  // opens as soon as the model's call has returned.
  void ContextMenuRequested(HWND control);
  // ---- What the model asks of the window ----
  // The system menu, at `where` (WM_CONTEXTMENU's point; -1: where the
  // keyboard opens it); shown once the model's call has returned.
  void SystemMenuRequested(LPARAM where);
  // The window system's move of the window (SC_MOVE).
  void MoveRequested();

 protected:
  // Every widget's events, and the open list's and system menu's.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The text window keys and typed characters are for: the model's focus
  // when it is an edit or combo field; nullptr otherwise.
  [[nodiscard]] HWND TextTarget();
  // Takes a key event: keys reach the model's focus as key presses,
  // and neither Qt's shortcuts nor the widget's own key handling see them.
  // False for any other event.
  bool TakeKey(QEvent& event);
  void HandleKey(const QKeyEvent& event);
  void HandleInputMethod(const QInputMethodEvent& event);
  bool HandleMouse(QObject* watched, HWND control, QMouseEvent& event);
  bool HandleListEvent(QObject* watched, QEvent* event);
  bool HandleMenuKey(const QKeyEvent& event);
  // Types `text` into `control` one character at a time, as keystrokes.
  void TypeText(HWND control, const QString& text);
  // The context menu of `control` at `global`; its choice goes to the model.
  void ShowContextMenu(HWND control, QPoint global);
  void DeliverPreedit(TextField* field, const QInputMethodEvent& event, bool keep);

  // Calls into the model unless the model window is gone.
  template <class Action>
  void Dispatch(Action&& action);

  DialogWidgets& widgets_;
  DialogMirror& mirror_;
  Dispatcher& dispatcher_;
  // A mouse drag in a field: the field pressed and the selection's anchor.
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
  // A right-click asks for the context menu: where it was.
  bool context_click_ = false;
  QPoint context_at_;
};

}  // namespace platform::qt::detail
