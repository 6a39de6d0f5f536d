// What an accessibility reader (AT-SPI on Linux) gets of a dialog's view.
// Qt's own interfaces of the widgets would tell it the wrong things: the
// widgets' stacking order (the reverse of the template's), the hidden
// controls, a combo box named after its value, unnamed fields, no labels,
// and no field could take the focus (the model owns it, so the widgets have
// no focus policy). The view's widgets get interfaces of their own that say
// what the model's windows are, in template order, named, described and
// labelled as platform::AccessibleTexts reads the template (the rule is
// the template's; these only hand it to Qt).
#pragma once

#include "dialog_widgets.h"

class QObject;

namespace platform::qt::detail {

// Installs the interfaces of the view's widgets and the filter of the events
// that go to the reader; once for the process (Qt keeps both process-wide).
void InstallAccessibility();

// Gives the built widgets of `widgets.dialog` their names, descriptions,
// labels and order, from the dialog's template.
void DescribeDialog(const DialogWidgets& widgets);

// While one lives, the reader hears nothing of the text, caret and
// selection of `object`: the mirror's steps between two states of a field
// that it puts right at once (what the reader then hears is the one change
// from the field's last state to its new one).
class QuietText {
 public:
  explicit QuietText(const QObject* object);
  QuietText(const QuietText&) = delete;
  QuietText& operator=(const QuietText&) = delete;
  ~QuietText();

 private:
  const QObject* previous_;
};

}  // namespace platform::qt::detail
