// The widgets of one model dialog's view: its window and one widget per
// control, found from the model's windows and back. The builder fills it;
// the mirror and the input read it.
#pragma once

#include <QFont>
#include <QPointer>
#include <map>

#include "platform/qt/dialog_units.h"
#include "platform/types.h"
#include "platform/win32.h"
#include "platform/window.h"

class QObject;
class QWidget;

namespace platform::qt::detail {

class ComboBox;
class DialogWindow;
class TextField;

bool IsCombo(HWND window);
// An edit, or a combo box with a field (not a drop-down list).
bool IsTextWindow(HWND window);

struct DialogWidgets {
  [[nodiscard]] QWidget* WidgetOf(HWND control) const;
  // The control an object stands for (its widget, or a combo box's field).
  [[nodiscard]] HWND ControlOf(const QObject* object) const;
  // The field of an edit or a combo box; nullptr for other controls.
  [[nodiscard]] TextField* FieldOf(HWND control) const;
  [[nodiscard]] ComboBox* ComboOf(HWND control) const;

  HWND dialog = nullptr;
  // The model window is gone: no more calls into the model.
  bool detached = false;
  QFont font;
  BaseUnits base;
  QPointer<DialogWindow> window;
  std::map<HWND, QWidget*> widgets;
  std::map<const QObject*, HWND> controls;  // every watched object to its control
  std::map<const QObject*, HWND> lists;     // combo lists (view, viewport, popup)
};

}  // namespace platform::qt::detail
