// Builds a model dialog's window and the widget of each of its controls from
// the dialog as the model created it: sizes in dialog units, styles as
// widget settings. What the controls show comes from the mirror.
#pragma once

#include <QSize>

#include "dialog_widgets.h"

class QObject;
class QWidget;

namespace platform::qt::detail {

class WidgetInput;

// Builds the window of `widgets.dialog` and its controls into `widgets`,
// hidden. `owner`: the window's parent; `modal`: the window blocks the others
// while shown. The widgets pass on their input to `input`, and `filter`
// watches the events of each. Returns the size of the client area.
QSize BuildDialog(DialogWidgets& widgets, QWidget* owner, bool modal, WidgetInput& input,
                  QObject& filter);

}  // namespace platform::qt::detail
