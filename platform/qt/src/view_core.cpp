#include "view_core.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dialog_mirror.h"
#include "dialog_view.h"
#include "platform/dialog.h"
#include "platform/qt/qt_text.h"
#include "widgets.h"

namespace platform::qt::detail {

namespace {

// Whether `dialog` is being created for a modal run (DoModal sets its run
// going before the windows are made).
bool RunsModally(HWND dialog) {
  const auto* object = dynamic_cast<const CDialog*>(dialog->Object());
  return object != nullptr && object->ContinueModal() != FALSE;
}

struct BoxButton {
  int id;
  const char16_t* text;  // as the Japanese system labels the button
};

std::vector<BoxButton> ButtonsFor(UINT type) {
  static constexpr BoxButton kOk{IDOK, u"OK"};
  static constexpr BoxButton kCancel{IDCANCEL, u"\u30AD\u30E3\u30F3\u30BB\u30EB"};
  static constexpr BoxButton kAbort{IDABORT, u"\u4E2D\u6B62(&A)"};
  static constexpr BoxButton kRetry{IDRETRY, u"\u518D\u8A66\u884C(&R)"};
  static constexpr BoxButton kIgnore{IDIGNORE, u"\u7121\u8996(&I)"};
  static constexpr BoxButton kYes{IDYES, u"\u306F\u3044(&Y)"};
  static constexpr BoxButton kNo{IDNO, u"\u3044\u3044\u3048(&N)"};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
      return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
      return {kYes, kNo, kCancel};
    case MB_YESNO:
      return {kYes, kNo};
    case MB_RETRYCANCEL:
      return {kRetry, kCancel};
    default:
      return {kOk};
  }
}

QMessageBox::Icon BoxIconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Keeps Escape and the close box away from a message box that has no button
// for them (a box without Cancel or a lone OK cannot be dismissed).
class NoEscape : public QObject {
 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  }
};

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

ViewCore::ViewCore() {
  AddViewObserver(this);
  previous_host_ = SetModalHost(this);
}

ViewCore::~ViewCore() {
  RemoveViewObserver(this);
  SetModalHost(previous_host_);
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
      std::make_unique<DialogView>(*this, dialog, WindowOf(dialog->Owner()), RunsModally(dialog));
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

// ---- Modal host ----------------------------------------------------------------

void ViewCore::RunModal(CDialog& dialog) {
  HWND window = dialog.GetSafeHwnd();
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
  while (dialog.ContinueModal() != FALSE) {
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
}

int ViewCore::ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT type) {
  // On the heap, owned by the owner's window: should that window go while
  // the box is open, the box goes with it.
  const QPointer<QMessageBox> box_alive = new QMessageBox(WindowOf(owner));
  QMessageBox& box = *box_alive;
  box.setWindowTitle(FromCp932(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromCp932(text));
  box.setIcon(BoxIconFor(type));
  const std::vector<BoxButton> buttons = ButtonsFor(type);
  std::vector<std::pair<QAbstractButton*, int>> ids;
  QAbstractButton* escape = nullptr;
  for (const BoxButton& button : buttons) {
    // One role for all keeps the buttons in the order the type gives.
    QPushButton* made = box.addButton(QString::fromUtf16(button.text), QMessageBox::ActionRole);
    ids.emplace_back(made, button.id);
    if (button.id == IDCANCEL) {
      escape = made;
    }
  }
  if (escape == nullptr && buttons.size() == 1 && buttons.front().id == IDOK) {
    escape = ids.front().first;
  }
  const std::size_t default_index = (type & MB_DEFMASK) >> 8U;
  auto* default_button =
      static_cast<QPushButton*>(ids[default_index < ids.size() ? default_index : 0].first);
  box.setDefaultButton(default_button);
  NoEscape no_escape;
  if (escape != nullptr) {
    box.setEscapeButton(escape);
  } else {
    box.installEventFilter(&no_escape);
  }
  box.exec();
  const QAbstractButton* clicked = box_alive != nullptr ? box.clickedButton() : nullptr;
  delete box_alive.data();
  for (const auto& [button, id] : ids) {
    if (button == clicked) {
      return id;
    }
  }
  // Closed without a button (the application quitting).
  for (const auto& [button, id] : ids) {
    if (button == escape) {
      return id;
    }
  }
  return ids.front().second;
}

}  // namespace platform::qt::detail
