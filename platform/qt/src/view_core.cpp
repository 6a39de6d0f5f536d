#include "view_core.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dialog_mirror.h"
#include "dialog_view.h"
#include "message_box.h"
#include "platform/end_session.h"
#include "widgets.h"

namespace platform::qt::detail {

namespace {

// Hands a change the model reports for `window` to the mirror of its
// dialog's view (a dialog without a view has nothing to show it on).
template <class... Params, class... Args>
void ToMirror(const ViewCore& core, HWND window, void (DialogMirror::*sync)(Params...),
              Args... args) {
  if (DialogView* view = core.Find(window)) {
    (view->Mirror().*sync)(args...);
  }
}

}  // namespace

ViewCore::ViewCore() : steps_(std::make_unique<QObject>()) {
  AddViewObserver(this);
  previous_host_ = SetModalHost(this);
  previous_desktop_ = SetDesktop(&desktop_);
}

ViewCore::~ViewCore() {
  RemoveViewObserver(this);
  SetModalHost(previous_host_);
  SetDesktop(previous_desktop_);
  for (auto& entry : dialogs_) {
    entry.second->Detach(true);
  }
  dialogs_.clear();
}

DialogView* ViewCore::Find(HWND window) const {
  if (window == nullptr) {
    return nullptr;
  }
  HWND dialog = window->Parent() != nullptr ? window->Parent() : window;
  const auto found = dialogs_.find(dialog);
  return found != dialogs_.end() ? found->second.get() : nullptr;
}

QWidget* ViewCore::WindowOf(HWND dialog) const {
  const DialogView* view = Find(dialog);
  return view != nullptr ? view->Window() : nullptr;
}

void ViewCore::KeepException(std::exception_ptr error) {
  if (loops_.empty()) {
    try {
      std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vellumbrix: a handler failed outside a modal run: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "vellumbrix: a handler failed outside a modal run\n");
    }
    return;
  }
  if (!pending_) {
    pending_ = std::move(error);
  }
  loops_.back()->loop->quit();
}

// ---- Observer ------------------------------------------------------------------

void ViewCore::OnDialogCreated(HWND dialog) {
  dialogs_[dialog] =
      std::make_unique<DialogView>(*this, dialog, WindowOf(dialog->Owner()), dialog->InModalRun());
}

void ViewCore::OnDialogDestroyed(HWND dialog) {
  const auto found = dialogs_.find(dialog);
  if (found == dialogs_.end()) {
    return;
  }
  std::unique_ptr<DialogView> view = std::move(found->second);
  dialogs_.erase(found);
  // Inside an event handler the widgets may still be in use further up.
  const bool now = !Dispatching();
  view->Detach(now);
  if (!now) {
    view.release()->deleteLater();
  }
}

void ViewCore::OnDialogEnded(HWND dialog, INT_PTR /*result*/) {
  for (Loop* loop : loops_) {
    if (loop->dialog == dialog) {
      loop->ended = true;
      loop->loop->quit();
    }
  }
}

void ViewCore::OnTextChanged(HWND window) {
  ToMirror(*this, window, &DialogMirror::SyncText, window);
}

void ViewCore::OnCheckChanged(HWND window) {
  ToMirror(*this, window, &DialogMirror::SyncCheck, window);
}

void ViewCore::OnPushedChanged(HWND window) {
  ToMirror(*this, window, &DialogMirror::SyncPushed, window);
}

void ViewCore::OnEnabledChanged(HWND window) {
  ToMirror(*this, window, &DialogMirror::SyncEnabled, window);
}

void ViewCore::OnVisibleChanged(HWND window) {
  ToMirror(*this, window, &DialogMirror::SyncVisible, window);
}

void ViewCore::OnFocusChanged(HWND dialog, HWND /*focus*/) {
  ToMirror(*this, dialog, &DialogMirror::ApplyFocus);
}

void ViewCore::OnSelectionChanged(HWND window) {
  ToMirror(*this, window, &DialogMirror::SyncSelection, window);
}

void ViewCore::OnListItemAdded(HWND combo, int index) {
  ToMirror(*this, combo, &DialogMirror::InsertItem, combo, index);
}

void ViewCore::OnListItemRemoved(HWND combo, int index) {
  ToMirror(*this, combo, &DialogMirror::RemoveItem, combo, index);
}

void ViewCore::OnListCleared(HWND combo) {
  ToMirror(*this, combo, &DialogMirror::ClearItems, combo);
}

void ViewCore::OnCurSelChanged(HWND combo) {
  ToMirror(*this, combo, &DialogMirror::SyncCurSel, combo);
}

void ViewCore::OnDropDownChanged(HWND combo) {
  ToMirror(*this, combo, &DialogMirror::SyncDropDown, combo);
}

void ViewCore::OnIconChanged(HWND dialog, WPARAM /*which*/) {
  ToMirror(*this, dialog, &DialogMirror::SyncIcon);
}

void ViewCore::OnSystemMenuChanged(HWND /*dialog*/) {
  // The menu is built from the model each time it opens.
}

void ViewCore::OnIconicChanged(HWND dialog) { ToMirror(*this, dialog, &DialogMirror::SyncIconic); }

void ViewCore::OnContextMenu(HWND control) {
  if (DialogView* view = Find(control)) {
    view->Input().ContextMenuRequested(control);
  }
}

void ViewCore::OnSystemMenuRequested(HWND dialog, LPARAM where) {
  if (DialogView* view = Find(dialog)) {
    view->Input().SystemMenuRequested(where);
  }
}

void ViewCore::OnMoveRequested(HWND dialog) {
  if (DialogView* view = Find(dialog)) {
    view->Input().MoveRequested();
  }
}

// ---- Modal host ----------------------------------------------------------------

void ViewCore::RunModal(HWND window) {
  DialogView* view = Find(window);
  if (view == nullptr || view->Window() == nullptr) {
    throw std::logic_error("the Qt view has no window for this dialog");
  }
  if (!view->Window()->isModal()) {
    // Created before its run began (not through DoModal): modal from now on.
    const bool shown = view->Window()->isVisible();
    view->Window()->hide();
    view->Window()->setWindowModality(Qt::ApplicationModal);
    if (shown) {
      view->Mirror().SyncVisible(window);
    }
  }
  while (IsWindow(window) != FALSE && window->InModalRun()) {
    QEventLoop events;
    Loop loop{&events, window, false};
    loops_.push_back(&loop);
    events.exec(QEventLoop::DialogExec);
    loops_.pop_back();
    if (pending_) {
      std::rethrow_exception(std::exchange(pending_, nullptr));
    }
    if (!loop.ended) {
      break;  // the application is quitting
    }
  }
  PostEndSessionStep();
}

int ViewCore::ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT type) {
  const int answer = ExecMessageBox(WindowOf(owner), text, caption, type);
  PostEndSessionStep();
  return answer;
}

// ---- The end of the session ----------------------------------------------------

void ViewCore::EndSession() {
  if (ending_) {
    return;
  }
  ending_ = true;
  EndSessionStep();
}

void ViewCore::PostEndSessionStep() {
  if (ending_) {
    // Queued: it runs once the caller of the box or the run has gone on and
    // an event loop is back.
    QMetaObject::invokeMethod(
        steps_.get(), [this] { EndSessionStep(); }, Qt::QueuedConnection);
  }
}

bool ViewCore::EndSessionAtExit() {
  ending_ = true;
  std::vector<HWND> runs;
  for (auto loop = loops_.rbegin(); loop != loops_.rend(); ++loop) {
    runs.push_back((*loop)->dialog);
  }
  bool all = false;
  Dispatch([&] { all = UserEndSessionAtExit(runs); });
  // The windows are left as they are: the display may be gone, and what
  // follows (the hand-back, the save) is the model's alone.
  RemoveViewObserver(this);
  return all;
}

void ViewCore::EndSessionStep() {
  // What the model's session end asks of the screen: the popup menus and
  // message boxes are the view's own.
  class OnScreen final : public SessionEndView {
   public:
    bool CloseMenu() override {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr || qobject_cast<QMenu*>(popup) == nullptr) {
        return false;
      }
      // Closed as its Escape closes it: it chooses nothing, and its loop
      // returns.
      popup->close();
      return true;
    }
    bool AnswerMessageBoxes() override {
      bool any = false;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
          // Answered without a button: ExecMessageBox gives the Escape answer.
          box->reject();
          any = true;
        }
      }
      return any;
    }
  } on_screen;
  Loop* innermost = loops_.empty() ? nullptr : loops_.back();
  SessionEndStep step = SessionEndStep::kNothingOpen;
  Dispatch([&] {
    step = UserEndSessionStep(on_screen, innermost != nullptr ? innermost->dialog : nullptr);
  });
  switch (step) {
    case SessionEndStep::kMenuClosed:
    case SessionEndStep::kListClosed:
      // Queued: the menu's loop returns first.
      PostEndSessionStep();
      break;
    case SessionEndStep::kNoCloseBox:
      if (!innermost->ended) {
        // Its run ends as when the application quits, and DoModal goes on
        // as after any end.
        innermost->loop->quit();
      }
      break;
    case SessionEndStep::kBoxesAnswered:  // the next step comes when a box returns
    case SessionEndStep::kDialogClosed:   // and when the run has ended
    case SessionEndStep::kNothingOpen:
      break;
  }
}

}  // namespace platform::qt::detail
