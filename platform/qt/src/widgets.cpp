#include "widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <utility>

#include "platform/window.h"
#include "static_layout.h"
#include "window_hints.h"

namespace platform::qt::detail {

// ---- DialogWindow ------------------------------------------------------------

DialogWindow::DialogWindow(WidgetInput& input, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), input_(input) {
  setSizeGripEnabled(false);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  input_.CloseRequested();
}

void DialogWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    // An owned window goes with its owner; the model hears of no state it
    // leaves at once.
    if (!LeaveStatesNotAllowed(*this, parentWidget() == nullptr)) {
      input_.WindowStateChanged(isMinimized());
    }
  } else if (event->type() == QEvent::ActivationChange) {
    input_.WindowActivated(isActiveWindow());
  }
}

void DialogWindow::paintEvent(QPaintEvent* event) {
  if (!input_.PaintIconic(*this)) {
    QDialog::paintEvent(event);
  }
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The right button's release reaches the model as a right-click, the
  // Menu key as a key.
  event->accept();
}

bool DialogWindow::focusNextPrevChild(bool /*next*/) { return false; }

// ---- TextField ---------------------------------------------------------------

namespace {

// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditMargin = 2;

// The application's style for one field, with a caret as wide as nothing
// while the field does not show the focus. QLineEdit asks for the width at
// every painting (naming no widget), and makes its caret visible whenever a
// selection is set, focused or not.
class FieldStyle : public QProxyStyle {
 public:
  explicit FieldStyle(const TextField& field)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), field_(field) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth && !field_.ShowsFocus()) {
      return 0;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  const TextField& field_;
};

}  // namespace

TextField::TextField(HWND control, QWidget* parent)
    : QLineEdit(parent),
      control_(control),
      keeps_selection_(control->Kind() == WindowKind::kEdit &&
                       (control->Style() & ES_NOHIDESEL) != 0),
      style_(std::make_unique<FieldStyle>(*this)) {
  setStyle(style_.get());
  setAcceptDrops(false);
  setDragEnabled(false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::NoFocus);
  HideSelection(!keeps_selection_);
}

TextField::~TextField() = default;

int TextField::TextAreaWidth() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  return contents.marginsRemoved(textMargins()).width() - 2 * kLineEditMargin;
}

bool TextField::Fits(const QString& text) const {
  return fontMetrics().horizontalAdvance(text) <= TextAreaWidth();
}

int TextField::CharacterAt(QPoint point) {
  const int gap = cursorPositionAt(point);
  if (gap == 0) {
    return 0;
  }
  // Where that gap is drawn: the caret's place, moved by the text between.
  const QString& shown = text();
  const QFontMetrics metrics = fontMetrics();
  const int x = cursorRect().center().x() + metrics.horizontalAdvance(shown.left(gap)) -
                metrics.horizontalAdvance(shown.left(cursorPosition()));
  return point.x() < x ? gap - 1 : gap;
}

bool TextField::ShowsFocus() const {
  // A field out of sight may stand for a window the model has destroyed.
  if (!isVisible() || !isActiveWindow()) {
    return false;
  }
  const HWND dialog = control_->Parent();
  return dialog != nullptr && dialog->Focus() == control_;
}

bool TextField::event(QEvent* event) {
  const bool handled =
      event->type() == QEvent::WindowActivate
          ? QWidget::event(event)  // NOLINT(bugprone-parent-virtual-call): not QLineEdit's
          : QLineEdit::event(event);
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      // Qt's focus and activation follow the model's focus; the caret
      // follows at the next painting.
      HideSelection(!keeps_selection_ && !ShowsFocus());
      update();
      break;
    default:
      break;
  }
  return handled;
}

void TextField::paintEvent(QPaintEvent* event) {
  // The focus can change with no event here (a list that opens takes Qt's
  // focus, not the model's), and so can the desktop's colours; a change
  // found now paints once more.
  HideSelection(!keeps_selection_ && !ShowsFocus());
  QLineEdit::paintEvent(event);
}

void TextField::HideSelection(bool hide) {
  constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                              QPalette::Disabled};
  if (!hide) {
    if (selection_hidden_) {
      selection_hidden_ = false;
      setPalette(QPalette());  // the window's again
    }
    return;
  }
  selection_hidden_ = true;
  QPalette plain = palette();
  bool changed = false;
  for (const QPalette::ColorGroup group : kGroups) {
    for (const auto& [selected, unselected] :
         {std::pair{QPalette::Highlight, QPalette::Base},
          std::pair{QPalette::HighlightedText, QPalette::Text}}) {
      if (plain.brush(group, selected) != plain.brush(group, unselected)) {
        plain.setBrush(group, selected, plain.brush(group, unselected));
        changed = true;
      }
    }
  }
  if (changed) {
    setPalette(plain);
  }
}

// ---- ComboBox ----------------------------------------------------------------

ComboBox::ComboBox(WidgetInput& input, HWND combo, QWidget* parent)
    : QComboBox(parent), input_(input), combo_(combo), field_(new TextField(combo, this)) {
  // The field makes the box editable: setEditable(true) would first make a
  // line edit of Qt's own for this one to replace. The list is made when it
  // is first asked for (List()).
  // A field without a completer gets one of the box's model, whose signals
  // it then follows; one of no model costs far less. Neither is kept: the
  // field completes nothing.
  QCompleter placeholder;
  field_->setCompleter(&placeholder);
  setLineEdit(field_);
  setCompleter(nullptr);
  field_->setCompleter(nullptr);
  // Qt makes the item the field names current when the field's editing
  // finishes (the focus leaves it); the current item is the model's.
  disconnect(field_, &QLineEdit::editingFinished, this, nullptr);
  setInsertPolicy(QComboBox::NoInsert);
  setDuplicatesEnabled(true);
  setFocusPolicy(Qt::NoFocus);
  field_->setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
  field_->setContextMenuPolicy(Qt::PreventContextMenu);
}

QAbstractItemView* ComboBox::List() {
  QAbstractItemView* list = view();
  if (!list_) {
    list_ = true;
    for (const auto& made : list_made_) {
      made(*list);
    }
    list_made_.clear();
  }
  return list;
}

void ComboBox::WhenListMade(std::function<void(QAbstractItemView&)> made) {
  if (list_) {
    made(*view());
  } else {
    list_made_.push_back(std::move(made));
  }
}

bool ComboBox::ListVisible() const {
  if (!list_) {
    return false;  // only ShowList opens it, through List()
  }
  const QWidget* container = view()->parentWidget();
  return container != nullptr && container->isVisible();
}

void ComboBox::ShowList() {
  if (ListVisible()) {
    return;
  }
  QWidget* container = List()->parentWidget();
  mirroring_ = true;
  QComboBox::showPopup();
  mirroring_ = false;
  if (container != nullptr && list_height_ > 0) {
    const QPoint below = mapToGlobal(QPoint(0, height()));
    container->setGeometry(below.x(), below.y(), width(), list_height_);
  }
}

void ComboBox::HideList() {
  if (!ListVisible()) {
    return;
  }
  mirroring_ = true;
  QComboBox::hidePopup();
  mirroring_ = false;
}

void ComboBox::showPopup() {
  if (mirroring_) {
    QComboBox::showPopup();
    return;
  }
  input_.DropDownRequested(combo_, true);
}

void ComboBox::hidePopup() {
  if (mirroring_) {
    QComboBox::hidePopup();
    return;
  }
  if (!ListVisible() && !combo_->IsDroppedDown()) {
    // Qt closes the list of every combo box that is hidden (the window
    // minimized): nothing to tell the model of a list that is not open.
    return;
  }
  if (window()->isMinimized()) {
    // Qt closes the list because the window is being minimized: that is the
    // model's minimizing (which deactivates the dialog and so closes the
    // list), not the user's closing of the list.
    input_.WindowStateChanged(true);
    return;
  }
  input_.DropDownRequested(combo_, false);
}

void ComboBox::ShowHighlight(int index) {
  QAbstractItemView* list = List();
  QItemSelectionModel* selection = list->selectionModel();
  if (selection == nullptr) {
    return;
  }
  const QModelIndex item = index >= 0 ? model()->index(index, modelColumn()) : QModelIndex();
  if (item.isValid()) {
    if (selection->currentIndex() != item || !selection->isSelected(item)) {
      selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    }
    list->scrollTo(item);
  } else {
    selection->clearSelection();
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

// ---- Focus rectangles ----------------------------------------------------------

namespace {

// The platform's focus rectangle: a one-pixel frame of alternate pixels in
// the text colour.
void DrawFocusRect(QPainter& painter, const QRect& rect, const QColor& color) {
  if (rect.width() < 2 || rect.height() < 2) {
    return;
  }
  const QBrush dots(color, Qt::Dense4Pattern);
  painter.save();
  painter.setBrushOrigin(rect.topLeft());
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), dots);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dots);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), dots);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dots);
  painter.restore();
}

// The platform draws a push button's focus this far inside its edge.
constexpr int kButtonFocusInset = 3;

}  // namespace

// ---- PushButton --------------------------------------------------------------

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {}

void PushButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.state &= ~QStyle::State_HasFocus;  // drawn below, the platform's way
  painter.drawControl(QStyle::CE_PushButton, option);
  if (hasFocus()) {
    DrawFocusRect(painter,
                  rect().adjusted(kButtonFocusInset, kButtonFocusInset, -kButtonFocusInset,
                                  -kButtonFocusInset),
                  palette().color(QPalette::ButtonText));
  }
}

// ---- CheckBox ----------------------------------------------------------------

CheckBox::CheckBox(bool multiline, QWidget* parent) : QCheckBox(parent), multiline_(multiline) {
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void CheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString text = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  option.text = text;
  const QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  const int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextShowMnemonic |
                    (multiline_ ? Qt::TextWordWrap : Qt::TextSingleLine);
  style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), text,
                        QPalette::WindowText);
  if (hasFocus()) {
    // Around the text, as the platform draws it, whether or not the style
    // would show it yet.
    const QRect around = painter.boundingRect(area, flags, text).adjusted(-1, 0, 1, 0) & rect();
    DrawFocusRect(painter, around, palette().color(QPalette::WindowText));
  }
}

// ---- StaticText --------------------------------------------------------------

StaticText::StaticText(int flags, const QRect& control, const QFont& font, QWidget* parent)
    : QLabel(parent),
      flags_(flags),
      control_(control),
      free_(control),
      font_(font),
      layout_(control) {
  setTextFormat(Qt::PlainText);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(control);
}

StaticText::~StaticText() = default;

void StaticText::SetFreeArea(const QRect& free) {
  free_ = free.united(control_);
  Place();
}

void StaticText::SetText(const QString& text) {
  if (placed_ && text == this->text()) {
    return;  // placed for this text already
  }
  setText(text);
  Place();
}

void StaticText::Place() {
  TextPlace place = PlaceStaticText(text(), flags_, font_, control_, free_, this);
  placed_ = true;
  layout_ = place.layout;
  laid_ = std::move(place.text);
  if (font() != place.font) {
    setFont(place.font);
  }
  setGeometry(control_.united(place.extent));
  update();
}

void StaticText::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!isEnabled() || laid_ == nullptr) {
    style()->drawItemText(&painter, layout_.translated(-pos()), flags_, palette(), isEnabled(),
                          text(), QPalette::WindowText);
    return;
  }
  // As the style draws an enabled item's text, from the layout kept since
  // the text was placed.
  painter.setPen(QPen(palette().brush(QPalette::WindowText), painter.pen().widthF()));
  laid_->Draw(painter, -pos());
}

}  // namespace platform::qt::detail
