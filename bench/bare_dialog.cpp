// A bare Qt dialog with the main window's 29 controls at their template
// places and nothing behind them: the yardstick for the calculator's
// start-up time and memory. Escape closes it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_text.h"
#include "ui/resource.h"
#include "ui/resources.h"

// Each template control becomes one plain child widget, placed in dialog units that are converted
// with the font's measured base units.
int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  const platform::DialogTemplate& tmpl = *ui::CalculatorResources()->FindDialog(ui::IDD_MAIN);
  QDialog dialog;
  // The same font is set on the dialog, whose children inherit it, and measured for the base
  // units, so text and geometry scale together.
  const QFont font = platform::qt::DialogFontFor(tmpl.font);
  dialog.setFont(font);
  const platform::qt::BaseUnits base = platform::qt::MeasureBaseUnits(font);
  dialog.setWindowTitle(platform::qt::FromCp932(tmpl.caption));
  dialog.setFixedSize(platform::qt::ToPixels(base, 0, 0, tmpl.cx, tmpl.cy).size());
  for (const platform::ControlTemplate& c : tmpl.controls) {
    const QString text = platform::qt::FromCp932(c.text);
    // The dialog owns each widget as its parent and, declared after the application object, is
    // destroyed before it.
    QWidget* widget = nullptr;
    switch (c.kind) {
      case platform::ControlKind::kPushButton:
        widget = new QPushButton(text, &dialog);
        break;
      case platform::ControlKind::kCheckBox:
        widget = new QCheckBox(text, &dialog);
        break;
      case platform::ControlKind::kEdit:
        widget = new QLineEdit(text, &dialog);
        break;
      case platform::ControlKind::kComboBox:
        widget = new QComboBox(&dialog);
        // An editable combo box holds a line edit too; the template's text is not used for it.
        static_cast<QComboBox*>(widget)->setEditable(true);
        break;
      case platform::ControlKind::kStaticText:
      case platform::ControlKind::kStaticIcon:
        widget = new QLabel(text, &dialog);
        break;
    }
    widget->setGeometry(platform::qt::ToPixels(base, c.x, c.y, c.cx, c.cy));
    // A child explicitly hidden here stays hidden when the dialog is shown.
    widget->setVisible((c.style & platform::WS_VISIBLE) != 0);
  }
  dialog.show();
  // Escape rejects the dialog, and closing the last window ends this loop.
  return QApplication::exec();
}
