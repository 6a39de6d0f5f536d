// The Qt view's machinery: the observer that keeps one DialogView per model
// dialog and hands it the model's changes, the modal host that runs real
// event loops and message boxes, and the dispatcher of the user's input.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "dispatcher.h"
#include "platform/view.h"
#include "qt_desktop.h"

class QEventLoop;
class QObject;
class QWidget;

namespace platform::qt::detail {

class DialogView;

class ViewCore final : public ViewObserver, public ModalHost, public Dispatcher {
 public:
  ViewCore();
  ViewCore(const ViewCore&) = delete;
  ViewCore& operator=(const ViewCore&) = delete;
  ~ViewCore() override;

  // The view of a dialog, or of a control's dialog; nullptr when none.
  [[nodiscard]] DialogView* Find(HWND window) const;
  // A dialog's top-level window; nullptr when none.
  [[nodiscard]] QWidget* WindowOf(HWND dialog) const;

  // ---- ViewObserver ----
  void OnDialogCreated(HWND dialog) override;
  void OnDialogDestroyed(HWND dialog) override;
  void OnDialogEnded(HWND dialog, INT_PTR result) override;
  void OnTextChanged(HWND window) override;
  void OnCheckChanged(HWND window) override;
  void OnPushedChanged(HWND window) override;
  void OnEnabledChanged(HWND window) override;
  void OnVisibleChanged(HWND window) override;
  void OnFocusChanged(HWND dialog, HWND focus) override;
  void OnSelectionChanged(HWND window) override;
  void OnListItemAdded(HWND combo, int index) override;
  void OnListItemRemoved(HWND combo, int index) override;
  void OnListCleared(HWND combo) override;
  void OnCurSelChanged(HWND combo) override;
  void OnDropDownChanged(HWND combo) override;
  void OnIconChanged(HWND dialog, WPARAM which) override;
  void OnSystemMenuChanged(HWND dialog) override;
  void OnIconicChanged(HWND dialog) override;
  void OnContextMenu(HWND control) override;
  void OnSystemMenuRequested(HWND dialog, LPARAM where) override;
  void OnMoveRequested(HWND dialog) override;

  // The session ends: every open popup menu is closed as its Escape would,
  // every open list as the model's Escape closes it, every message box as
  // its Escape answers it, then each running modal dialog, innermost first,
  // by its close box.
  void EndSession();

  // ---- ModalHost ----
  void RunModal(HWND window) override;
  int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                     UINT type) override;

 private:
  struct Loop {
    QEventLoop* loop;
    HWND dialog;
    bool ended;
  };
  // An exception from a dispatched action is kept, the innermost modal loop
  // is left, and RunModal throws it on, so it reaches the DoModal that is
  // running.
  void KeepException(std::exception_ptr error) override;

  // One step of the model's session end (UserEndSessionStep), with the
  // view's popup menus and message boxes. The next step comes once the
  // menu's, the box's or the dialog's loop has returned.
  void EndSessionStep();

 public:
  // The process ends without returning to the running loops: QtView's.
  bool EndSessionAtExit();
  void PostEndSessionStep();

  ModalHost* previous_host_ = nullptr;
  QtDesktop desktop_{*this};
  Desktop* previous_desktop_ = nullptr;
  bool ending_ = false;
  std::unique_ptr<QObject> steps_;  // context of the queued steps
  std::map<HWND, std::unique_ptr<DialogView>> dialogs_;
  std::vector<Loop*> loops_;  // running modal loops, innermost last
  std::exception_ptr pending_;
};

}  // namespace platform::qt::detail
