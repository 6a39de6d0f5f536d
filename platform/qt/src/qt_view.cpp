/*
 * Passes calls on to the ViewCore, whose Find leads from a window handle to its DialogView; a
 * handle without one gives null or default base units.
 */
#include "platform/qt/qt_view.h"

#include <QApplication>
#include <stdexcept>

#include "dialog_view.h"
#include "view_core.h"
#include "widgets.h"

namespace platform::qt {

// ---- QtView ------------------------------------------------------------------------

QtView::QtView() {
  if (QApplication::instance() == nullptr) {
    throw std::logic_error("the Qt view needs a QApplication");
  }
  core_ = std::make_unique<detail::ViewCore>();
}

// Defaulted here, where ViewCore is a complete type that core_ can delete.
QtView::~QtView() = default;

void QtView::EndSession() { core_->EndSession(); }

bool QtView::EndSessionAtExit() { return core_->EndSessionAtExit(); }

QDialog* QtView::DialogWidget(HWND dialog) const {
  const detail::DialogView* view = core_->Find(dialog);
  // Find takes controls' handles too, so the comparison makes a control's handle give null instead
  // of its dialog's window.
  return view != nullptr && view->Dialog() == dialog ? view->Window() : nullptr;
}

QWidget* QtView::ControlWidget(HWND control) const {
  const detail::DialogView* view = core_->Find(control);
  return view != nullptr ? view->WidgetOf(control) : nullptr;
}

BaseUnits QtView::DialogBaseUnits(HWND dialog) const {
  const detail::DialogView* view = core_->Find(dialog);
  return view != nullptr ? view->Base() : BaseUnits{};
}

}  // namespace platform::qt
