/*
 * Builds a dialog's widgets, then fills them from the model; the order matters because the mirror
 * finds widgets through the maps that building sets up.
 */
#include "dialog_view.h"

#include "accessibility.h"
#include "dialog_builder.h"
#include "platform/view.h"
#include "widgets.h"

namespace platform::qt::detail {

DialogView::DialogView(Dispatcher& dispatcher, HWND dialog, QWidget* owner, bool modal)
    : mirror_(widgets_), input_(widgets_, mirror_, dispatcher) {
  widgets_.dialog = dialog;
  InstallAccessibility();
  const QSize client = BuildDialog(widgets_, owner, modal, input_, input_);
  DescribeDialog(widgets_);
  for (HWND control : dialog->Children()) {
    mirror_.Fill(control);
  }
  mirror_.SyncIcon();
  ViewSetClientSize(dialog, client.width(), client.height());
}

DialogView::~DialogView() {
  // Null after a deferred Detach, which leaves the deletion to the event loop.
  if (widgets_.window != nullptr) {
    delete widgets_.window.data();
  }
}

void DialogView::Detach(bool now) {
  // Set before hiding, so mirror calls made from here on return early.
  widgets_.detached = true;
  if (widgets_.window == nullptr) {
    return;
  }
  widgets_.window->hide();
  if (!now) {
    // The window outlives this view until it is deleted.
    for (ComboBox* box : widgets_.window->findChildren<ComboBox*>()) {
      box->ForgetListMade();
    }
    widgets_.window->deleteLater();
    widgets_.window = nullptr;
  }
}

}  // namespace platform::qt::detail
