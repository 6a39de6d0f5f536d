// The widgets that stand for the model's windows. None of them changes its
// own state from the user's input: what they cannot leave to the event
// filter goes to a WidgetInput, which sends it to the model, and the
// model's changes come back to them.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include "platform/types.h"

namespace platform::qt::detail {

// Where the widgets send what the user does to them beyond keys and mouse
// clicks (those reach the dialog's event filter).
class WidgetInput {
 public:
  // The close box was clicked.
  virtual void CloseRequested() = 0;
  // The window system minimized or restored the window.
  virtual void WindowStateChanged(bool minimized) = 0;
  // The window became the active window (`active`) or stopped being it.
  virtual void WindowActivated(bool active) = 0;
  // Paints the minimized window through the model; false when not minimized.
  virtual bool PaintIconic(QWidget& window) = 0;
  // The window's own system menu at `global`; a choice goes to the model.
  virtual void OpenSystemMenu(QPoint global) = 0;
  // Qt asks to open or close a combo box's list.
  virtual void DropDownRequested(HWND combo, bool open) = 0;

 protected:
  WidgetInput() = default;
  WidgetInput(const WidgetInput&) = default;
  WidgetInput& operator=(const WidgetInput&) = default;
  ~WidgetInput() = default;
};

// A dialog's top-level window. Its client area is the dialog's client area.
class DialogWindow : public QDialog {
 public:
  DialogWindow(WidgetInput& input, QWidget* parent, Qt::WindowFlags flags);

 protected:
  // The close box asks the model (SC_CLOSE); the window never closes itself.
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The model owns the tab order.
  bool focusNextPrevChild(bool next) override;

 private:
  WidgetInput& input_;
};

// An edit, or a combo box's field.
class TextField : public QLineEdit {
 public:
  explicit TextField(QWidget* parent);
  // The width the text may take without scrolling.
  [[nodiscard]] int TextAreaWidth() const;
  [[nodiscard]] bool Fits(const QString& text) const;
};

// A drop-down combo box: an editable field and a list that opens below it
// to the template's height.
class ComboBox : public QComboBox {
 public:
  ComboBox(WidgetInput& input, HWND combo, QWidget* parent);

  [[nodiscard]] TextField* Field() const { return field_; }
  // The height of the open list (the template's height less the field's).
  void SetListHeight(int height) { list_height_ = height; }
  [[nodiscard]] bool ListVisible() const;
  // Open and close the list for real (the model says so).
  void ShowList();
  void HideList();

  // Qt's own requests to open or close the list go to the model.
  void showPopup() override;
  void hidePopup() override;

 private:
  WidgetInput& input_;
  HWND combo_;
  TextField* field_;
  int list_height_ = 0;
  bool mirroring_ = false;
};

// A push button that shows its focus as the platform does: a dotted
// rectangle inside its edge, from the start (not only after keyboard use).
class PushButton : public QPushButton {
 public:
  explicit PushButton(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A check box whose text may wrap within its width (BS_MULTILINE).
class CheckBox : public QCheckBox {
 public:
  CheckBox(bool multiline, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool multiline_;
};

// A static text: drawn with its alignment, wrapping and '&' access-key
// marker the way the static's styles say.
class StaticText : public QLabel {
 public:
  StaticText(int flags, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int flags_;
};

}  // namespace platform::qt::detail
