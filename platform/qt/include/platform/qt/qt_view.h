// The Qt view of the window model. While a QtView lives, every dialog the
// model creates gets a real window with one widget per control, the model's
// changes show on the widgets at once, the user's input reaches the model
// as its user actions, modal dialogs run real Qt event loops and message
// boxes are real QMessageBoxes.
//
//   int main(int argc, char** argv) {
//     QApplication qt(argc, argv);
//     platform::qt::QtView view;  // observer and modal host, installed
//     return platform::AfxWinMain();
//   }
//
// A QApplication must exist for as long as the view does. Everything runs on
// the GUI thread.
#pragma once

#include <memory>

#include "platform/qt/dialog_units.h"
#include "platform/types.h"

class QDialog;
class QWidget;

namespace platform::qt {

namespace detail {
class ViewCore;
}

class QtView {
 public:
  // Adds the view as a view observer and installs it as the modal host.
  QtView();
  QtView(const QtView&) = delete;
  QtView& operator=(const QtView&) = delete;
  // Removes the observer, puts the previous modal host back and deletes the
  // windows still open.
  ~QtView();

  // The session ends (a signal): every open popup menu and list is closed
  // and every open message box answered as its Escape would, then each running modal dialog,
  // innermost first, gets the user's close box (SC_CLOSE), so that its
  // DoModal ends by the cancel path and whatever follows it runs. Later
  // calls change nothing.
  void EndSession();
  // The process ends without returning to its loops (the display went away:
  // Qt calls exit from its event source): each running modal dialog,
  // innermost first, gets the user's close box through the model alone, no
  // loop being run, and the owner of each inner one is enabled again as its
  // DoModal would. What follows the outermost DoModal is the caller's; true
  // when every run ended (false when a dialog kept its window open).
  bool EndSessionAtExit();

  // The window of a model dialog; nullptr when the view has none.
  [[nodiscard]] QDialog* DialogWidget(HWND dialog) const;
  // The widget of a control (a QPushButton, QCheckBox, QLineEdit, QComboBox
  // or QLabel); nullptr when none.
  [[nodiscard]] QWidget* ControlWidget(HWND control) const;
  // The base units the dialog's window was laid out with ({0, 0} when none).
  [[nodiscard]] BaseUnits DialogBaseUnits(HWND dialog) const;

 private:
  std::unique_ptr<detail::ViewCore> core_;
};

}  // namespace platform::qt
