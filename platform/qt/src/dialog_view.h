// The view of one model dialog: its window and one widget per control,
// built from the dialog, mirroring the model's state onto them and turning
// the input they get into the model's user actions.
#pragma once

#include <QObject>

#include "dialog_input.h"
#include "dialog_mirror.h"
#include "dialog_widgets.h"

class QWidget;

namespace platform::qt::detail {

class Dispatcher;

class DialogView : public QObject {
 public:
  // Builds the window and the controls of `dialog`, hidden, showing the
  // model's state. `owner`: the owner's window; `modal`: the dialog runs
  // modally (its window blocks the others while shown).
  DialogView(Dispatcher& dispatcher, HWND dialog, QWidget* owner, bool modal);
  DialogView(const DialogView&) = delete;
  DialogView& operator=(const DialogView&) = delete;
  ~DialogView() override;

  [[nodiscard]] HWND Dialog() const { return widgets_.dialog; }
  [[nodiscard]] DialogWindow* Window() const { return widgets_.window; }
  [[nodiscard]] QWidget* WidgetOf(HWND control) const { return widgets_.WidgetOf(control); }
  [[nodiscard]] const BaseUnits& Base() const { return widgets_.base; }
  // Where the model's changes go.
  [[nodiscard]] DialogMirror& Mirror() { return mirror_; }
  // What turns the user's input into user actions, and where the model's
  // requests of the window go (its menus, its move).
  [[nodiscard]] DialogInput& Input() { return input_; }

  // The model window is gone: no more calls into the model. With `now`, the
  // window is deleted at once, else when the event loop gets to it.
  void Detach(bool now);

 private:
  DialogWidgets widgets_;
  DialogMirror mirror_;
  DialogInput input_;
};

}  // namespace platform::qt::detail
