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
#include <QRect>
#include <QStyle>
#include <functional>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace platform::qt::detail {

class TextLayout;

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

// An edit, or a combo box's field. Only the field whose control has the
// model's focus, in the active window, paints its caret and its selection;
// the others paint neither while they keep the selection, unless an edit
// keeps showing it (ES_NOHIDESEL).
class TextField : public QLineEdit {
 public:
  // `control` is the edit or the combo box the field stands for.
  TextField(HWND control, QWidget* parent);
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;
  ~TextField() override;
  // The width the text may take without scrolling.
  [[nodiscard]] int TextAreaWidth() const;
  [[nodiscard]] bool Fits(const QString& text) const;
  // The position of the character under `point` (the text's length past its
  // end), where cursorPositionAt gives the nearest gap between characters.
  [[nodiscard]] int CharacterAt(QPoint point);
  // Whether the field shows the focus: its control has the model's focus
  // and its window is the active one.
  [[nodiscard]] bool ShowsFocus() const;

 protected:
  // QLineEdit drops the selection of every field without the focus when its
  // window is activated; the model's edits keep theirs.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Paints the selection as the text around it (the highlight in the
  // field's background colour) while the field hides it.
  void HideSelection(bool hide);

  HWND control_;
  bool keeps_selection_;  // ES_NOHIDESEL
  bool selection_hidden_ = false;
  std::unique_ptr<QStyle> style_;  // the application's, without a caret when not focused
};

// A drop-down combo box: an editable field and a list that opens below it
// to the template's height.
class ComboBox : public QComboBox {
 public:
  ComboBox(WidgetInput& input, HWND combo, QWidget* parent);

  [[nodiscard]] TextField* Field() const { return field_; }
  // The list, made when first asked for here (most lists are never opened,
  // and a list is a view with its own popup): each of `WhenListMade`'s
  // calls runs on it then, or at once if it is made already.
  [[nodiscard]] QAbstractItemView* List();
  void WhenListMade(std::function<void(QAbstractItemView&)> made);
  // The calls waiting for the list are dropped (what they would fill is
  // going away before the box).
  void ForgetListMade() { list_made_.clear(); }
  // The height of the open list (the template's height less the field's).
  void SetListHeight(int height) { list_height_ = height; }
  [[nodiscard]] bool ListVisible() const;
  // Open and close the list for real (the model says so).
  void ShowList();
  void HideList();
  // Shows item `index` of the open list highlighted (-1: none), as the
  // model has it.
  void ShowHighlight(int index);

  // Qt's own requests to open or close the list go to the model, which
  // decides; the list opens and closes only as the model's state does.
  void showPopup() override;
  void hidePopup() override;

 private:
  WidgetInput& input_;
  HWND combo_;
  TextField* field_;
  std::vector<std::function<void(QAbstractItemView&)>> list_made_;
  bool list_ = false;  // List() has made it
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
// marker the way the static's styles say, in its control's rectangle, or in
// the free space around it when the text does not fit (static_layout.h).
// The widget covers its rectangle and what the text covers.
class StaticText : public QLabel {
 public:
  // `font` is the dialog's.
  StaticText(int flags, const QRect& control, const QFont& font, QWidget* parent);
  StaticText(const StaticText&) = delete;
  StaticText& operator=(const StaticText&) = delete;
  ~StaticText() override;

  // The free space the text may take beyond its rectangle.
  void SetFreeArea(const QRect& free);
  // Sets the text and places it.
  void SetText(const QString& text);
  // The control's rectangle, in its parent's coordinates.
  [[nodiscard]] QRect ControlRect() const { return control_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Place();

  int flags_;
  QRect control_;
  QRect free_;
  QFont font_;
  QRect layout_;                      // where the text is laid out, in the parent's coordinates
  std::unique_ptr<TextLayout> laid_;  // the text laid out there
  bool placed_ = false;
};

}  // namespace platform::qt::detail
