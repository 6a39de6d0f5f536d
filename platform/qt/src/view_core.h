// The Qt view's machinery: the observer that keeps one DialogView per model
// dialog, and the modal host that runs real event loops and message boxes.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/view.h"

class QEventLoop;
class QWidget;

namespace platform::qt::detail {

class DialogView;

class ViewCore final : public ViewObserver, public ModalHost {
 public:
  ViewCore();
  ViewCore(const ViewCore&) = delete;
  ViewCore& operator=(const ViewCore&) = delete;
  ~ViewCore() override;

  // The view of a dialog, or of a control's dialog; nullptr when none.
  [[nodiscard]] DialogView* Find(HWND window) const;
  // A dialog's top-level window; nullptr when none.
  [[nodiscard]] QWidget* WindowOf(HWND dialog) const;

  // Runs `action`, a call into the model made for the user's input. Model
  // code may throw; the exception is kept, the innermost modal loop is left,
  // and RunModal throws it on, so it reaches the DoModal that is running
  // (Qt's event handlers must not be left by an exception).
  template <class Action>
  void Dispatch(Action&& action) {
    ++depth_;
    try {
      action();
    } catch (...) {
      KeepException(std::current_exception());
    }
    --depth_;
  }

  // ---- ViewObserver ----
  void OnDialogCreated(HWND dialog) override;
  void OnDialogDestroyed(HWND dialog) override;
  void OnDialogEnded(HWND dialog, INT_PTR result) override;
  void OnTextChanged(HWND window) override;
  void OnCheckChanged(HWND window) override;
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

  // ---- ModalHost ----
  void RunModal(HWND dialog) override;
  int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                     UINT type) override;

 private:
  struct Loop {
    QEventLoop* loop;
    HWND dialog;
    bool ended;
  };
  void KeepException(std::exception_ptr error);

  ModalHost* previous_host_ = nullptr;
  std::map<HWND, std::unique_ptr<DialogView>> dialogs_;
  std::vector<Loop*> loops_;  // running modal loops, innermost last
  std::exception_ptr pending_;
  int depth_ = 0;
};

}  // namespace platform::qt::detail
