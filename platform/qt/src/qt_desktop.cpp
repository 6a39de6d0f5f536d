/*
 * Answers the model's clipboard, beep and text-width requests through Qt, converting at each call
 * between the model's code page 932 and Qt's QString.
 */
#include "qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "dialog_view.h"
#include "platform/qt/qt_text.h"
#include "view_core.h"
#include "widgets.h"

namespace platform::qt::detail {

std::optional<std::string> QtDesktop::ClipboardText() {
  const QClipboard* clipboard = QApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  // Content without text gives nullopt, not an empty string.
  if (data == nullptr || !data->hasText()) {
    return std::nullopt;
  }
  return ToCp932(clipboard->text());
}

void QtDesktop::SetClipboardText(std::string_view text) {
  QApplication::clipboard()->setText(FromCp932(text));
}

void QtDesktop::Beep(UINT /*type*/) { QApplication::beep(); }

bool QtDesktop::TextFits(HWND control, std::string_view text) {
  const DialogView* view = core_.Find(control);
  QWidget* widget = view != nullptr ? view->WidgetOf(control) : nullptr;
  const TextField* field = nullptr;
  // A combo box is measured by its inner field. A null widget fails both casts, so a control
  // without a view or widget reaches the StateDesktop rule below.
  if (auto* combo = dynamic_cast<ComboBox*>(widget)) {
    field = combo->Field();
  } else {
    field = dynamic_cast<TextField*>(widget);
  }
  if (field == nullptr) {
    return StateDesktop().TextFits(control, text);
  }
  return field->Fits(FromCp932(text));
}

}  // namespace platform::qt::detail
