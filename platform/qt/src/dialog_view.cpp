#include "dialog_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "platform/view.h"
#include "view_core.h"
#include "widgets.h"

namespace platform::qt::detail {

namespace {

// A drop-down combo box's field is this much taller than its font.
constexpr int kComboFieldExtra = 8;

bool IsCombo(HWND window) { return window != nullptr && window->Kind() == WindowKind::kComboBox; }

bool IsTextWindow(HWND window) {
  return window != nullptr && (window->Kind() == WindowKind::kEdit ||
                               (IsCombo(window) && (window->Style() & 0x3U) != CBS_DROPDOWNLIST));
}

// An edit or combo field that takes only what fits its width.
bool LimitedToWidth(HWND window) {
  if (window->Kind() == WindowKind::kEdit) {
    return (window->Style() & ES_AUTOHSCROLL) == 0;
  }
  return IsCombo(window) && (window->Style() & CBS_AUTOHSCROLL) == 0;
}

Qt::WindowFlags WindowFlagsFor(DWORD style) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    flags |= Qt::WindowTitleHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  if ((style & WS_SYSMENU) != 0) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if ((style & WS_MINIMIZEBOX) != 0) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  if ((style & WS_MAXIMIZEBOX) != 0) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

Qt::Alignment EditAlignment(HWND edit) {
  if ((edit->Style() & ES_RIGHT) != 0 || (edit->ExStyle() & WS_EX_RIGHT) != 0) {
    return Qt::AlignRight | Qt::AlignVCenter;
  }
  if ((edit->Style() & ES_CENTER) != 0) {
    return Qt::AlignHCenter | Qt::AlignVCenter;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

int StaticDrawFlags(HWND label) {
  const DWORD type = label->Style() & SS_TYPEMASK;
  int flags = Qt::AlignTop;
  bool wrap = true;
  switch (type) {
    case SS_CENTER:
      flags |= Qt::AlignHCenter;
      break;
    case SS_RIGHT:
      flags |= Qt::AlignRight;
      break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
      wrap = false;
      flags |= Qt::AlignLeft;
      break;
    default:
      flags |= (label->ExStyle() & WS_EX_RIGHT) != 0 ? Qt::AlignRight : Qt::AlignLeft;
      break;
  }
  if (wrap) {
    flags |= Qt::TextWordWrap;
  }
  if ((label->Style() & SS_NOPREFIX) == 0) {
    flags |= Qt::TextShowMnemonic;
  }
  return flags;
}

unsigned ModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned result = 0;
  if ((modifiers & Qt::ShiftModifier) != 0) {
    result |= kModShift;
  }
  if ((modifiers & Qt::ControlModifier) != 0) {
    result |= kModControl;
  }
  if ((modifiers & Qt::AltModifier) != 0) {
    result |= kModAlt;
  }
  return result;
}

// The model's key for a Qt key; 0 for a key the model has no use for.
UINT VirtualKeyOf(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_F1:
      return VK_F1;
    case Qt::Key_F4:
      return VK_F4;
    default:
      return 0;
  }
}

// Text a key press types (no control characters).
bool IsTypedText(const QString& text) {
  if (text.isEmpty()) {
    return false;
  }
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
}

bool IsDigit(const std::string& character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace

template <class Action>
void DialogView::Dispatch(Action&& action) {
  if (!detached_) {
    core_.Dispatch(std::forward<Action>(action));
  }
}

DialogView::DialogView(ViewCore& core, HWND dialog, bool modal)
    : core_(core), dialog_(dialog), modal_(modal) {
  const DialogTemplate* tmpl = dialog->Template();
  font_ = tmpl != nullptr ? DialogFontFor(tmpl->font) : QApplication::font();
  base_ = MeasureBaseUnits(font_);
  window_ =
      new DialogWindow(*this, core.WindowOf(dialog->Owner()), WindowFlagsFor(dialog->Style()));
  window_->setFont(font_);
  window_->setFocusPolicy(Qt::NoFocus);
  window_->setWindowTitle(FromCp932(dialog->Text()));
  const int width = ToPixelsX(base_, dialog->Width());
  const int height = ToPixelsY(base_, dialog->Height());
  window_->setFixedSize(width, height);
  if (modal_) {
    window_->setWindowModality(Qt::ApplicationModal);
  }
  window_->installEventFilter(this);
  for (HWND control : dialog->Children()) {
    CreateControl(control);
  }
  // Earlier controls lie above later ones, as the dialog manager stacks them.
  for (HWND control : dialog->Children()) {
    if (QWidget* widget = WidgetOf(control)) {
      widget->lower();
    }
  }
  SyncIcon();
  ViewSetClientSize(dialog, width, height);
}

DialogView::~DialogView() {
  if (window_ != nullptr) {
    delete window_.data();
  }
}

void DialogView::Detach(bool now) {
  detached_ = true;
  if (window_ == nullptr) {
    return;
  }
  window_->hide();
  if (!now) {
    window_->deleteLater();
    window_ = nullptr;
  }
}

QWidget* DialogView::WidgetOf(HWND control) const {
  const auto found = widgets_.find(control);
  return found != widgets_.end() ? found->second : nullptr;
}

HWND DialogView::ControlOf(const QObject* object) const {
  const auto found = controls_.find(object);
  return found != controls_.end() ? found->second : nullptr;
}

TextField* DialogView::FieldOf(HWND control) const {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) {
    return nullptr;
  }
  if (control->Kind() == WindowKind::kEdit) {
    return static_cast<TextField*>(widget);
  }
  if (IsCombo(control)) {
    return static_cast<ComboBox*>(widget)->Field();
  }
  return nullptr;
}

ComboBox* DialogView::ComboOf(HWND control) const {
  return IsCombo(control) ? static_cast<ComboBox*>(WidgetOf(control)) : nullptr;
}

void DialogView::Register(QObject* object, HWND control) {
  controls_[object] = control;
  object->installEventFilter(this);
}

void DialogView::CreateControl(HWND control) {
  QRect rect = ToPixels(base_, control->X(), control->Y(), control->Width(), control->Height());
  const DWORD style = control->Style();
  QWidget* widget = nullptr;
  switch (control->Kind()) {
    case WindowKind::kPushButton: {
      auto* button = new QPushButton(window_);
      button->setAutoDefault(false);
      button->setDefault(false);
      button->setFocusPolicy(Qt::NoFocus);
      button->setContextMenuPolicy(Qt::PreventContextMenu);
      widget = button;
      break;
    }
    case WindowKind::kCheckBox: {
      auto* box = new CheckBox((style & BS_MULTILINE) != 0, window_);
      const DWORD type = style & BS_TYPEMASK;
      box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      widget = box;
      break;
    }
    case WindowKind::kEdit: {
      auto* field = new TextField(window_);
      field->setAlignment(EditAlignment(control));
      field->setReadOnly((style & ES_READONLY) != 0);
      field->setFrame((style & WS_BORDER) != 0 || (control->ExStyle() & WS_EX_CLIENTEDGE) != 0);
      if ((style & ES_PASSWORD) != 0) {
        field->setEchoMode(QLineEdit::Password);
      }
      widget = field;
      break;
    }
    case WindowKind::kComboBox: {
      auto* combo = new ComboBox(*this, control, window_);
      combo->Field()->setAlignment(
          ((control->ExStyle() & WS_EX_RIGHT) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
          Qt::AlignVCenter);
      const int field_height = QFontMetrics(font_).height() + kComboFieldExtra;
      combo->SetListHeight(std::max(0, rect.height() - field_height));
      rect.setHeight(field_height);
      QAbstractItemView* list = combo->view();
      QWidget* popup = list->parentWidget();
      if (popup != nullptr) {
        popup->setFont(font_);
        lists_[popup] = control;
        popup->installEventFilter(this);
      }
      lists_[list] = control;
      lists_[list->viewport()] = control;
      list->installEventFilter(this);
      list->viewport()->installEventFilter(this);
      Register(combo->Field(), control);
      widget = combo;
      break;
    }
    case WindowKind::kStaticText:
      widget = new StaticText(StaticDrawFlags(control), window_);
      break;
    case WindowKind::kStaticIcon: {
      auto* label = new QLabel(window_);
      const QPixmap picture = IconPixmap(control->GetIcon(ICON_BIG));
      label->setPixmap(picture);
      if (!picture.isNull()) {
        rect.setSize(picture.size());  // an icon static takes its icon's size
      }
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = label;
      break;
    }
    case WindowKind::kDialog:
      return;
  }
  widget->setGeometry(rect);
  widget->setEnabled(control->IsEnabled());
  if (!control->IsVisible()) {
    widget->setVisible(false);
  }
  widgets_[control] = widget;
  Register(widget, control);
  SyncText(control);
  SyncCheck(control);
  if (IsCombo(control)) {
    for (int index = 0; index < static_cast<int>(control->Items().size()); ++index) {
      InsertItem(control, index);
    }
    SyncCurSel(control);
  }
}

// ---- The model's changes ------------------------------------------------------

void DialogView::SyncText(HWND window) {
  if (detached_ || window_ == nullptr) {
    return;
  }
  if (window == dialog_) {
    window_->setWindowTitle(FromCp932(window->Text()));
    return;
  }
  QWidget* widget = WidgetOf(window);
  if (widget == nullptr) {
    return;
  }
  switch (window->Kind()) {
    case WindowKind::kPushButton:
    case WindowKind::kCheckBox: {
      auto* button = static_cast<QAbstractButton*>(widget);
      button->setText(FromCp932(window->Text()));
      button->setShortcut(QKeySequence());  // access keys are the model's business
      break;
    }
    case WindowKind::kEdit:
    case WindowKind::kComboBox:
      SyncField(window);
      break;
    case WindowKind::kStaticText:
      static_cast<QLabel*>(widget)->setText(FromCp932(window->Text()));
      break;
    default:
      break;
  }
}

void DialogView::SyncField(HWND control) {
  TextField* field = FieldOf(control);
  if (field == nullptr) {
    return;
  }
  const QSignalBlocker block(field);
  const MappedText text(control->Text());
  if (field->text() != text.Text()) {
    field->setText(text.Text());
  }
  const TextSelection selection = control->Selection();
  const int start = text.PositionOf(selection.start);
  const int end = text.PositionOf(selection.end);
  if (start == end) {
    field->deselect();
    field->setCursorPosition(end);
  } else {
    field->setSelection(start, end - start);
  }
}

void DialogView::SyncSelection(HWND window) {
  if (!detached_) {
    SyncField(window);
  }
}

void DialogView::SyncCheck(HWND window) {
  if (detached_ || window->Kind() != WindowKind::kCheckBox) {
    return;
  }
  auto* box = static_cast<QCheckBox*>(WidgetOf(window));
  if (box == nullptr) {
    return;
  }
  const QSignalBlocker block(box);
  switch (window->CheckState()) {
    case BST_CHECKED:
      box->setCheckState(Qt::Checked);
      break;
    case BST_INDETERMINATE:
      box->setCheckState(Qt::PartiallyChecked);
      break;
    default:
      box->setCheckState(Qt::Unchecked);
      break;
  }
}

void DialogView::SyncEnabled(HWND window) {
  // A disabled dialog looks the same; the model refuses its input, and a
  // modal window above it keeps Qt's input away.
  if (detached_ || window == dialog_) {
    return;
  }
  if (QWidget* widget = WidgetOf(window)) {
    widget->setEnabled(window->IsEnabled());
  }
}

void DialogView::SyncVisible(HWND window) {
  if (detached_ || window_ == nullptr) {
    return;
  }
  if (window != dialog_) {
    if (QWidget* widget = WidgetOf(window)) {
      widget->setVisible(window->IsVisible());
    }
    return;
  }
  if (!window->IsVisible()) {
    window_->hide();
    return;
  }
  if (!window_->isVisible()) {
    if (!placed_) {
      PlaceBeforeFirstShow();
      placed_ = true;
    }
    window_->show();
    window_->activateWindow();
  }
  ApplyFocus();
}

void DialogView::PlaceBeforeFirstShow() {
  const HWND owner = dialog_->Owner();
  QWidget* owner_window = window_->parentWidget();
  QScreen* screen = owner_window != nullptr ? owner_window->screen() : window_->screen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  const bool over_owner = owner_window != nullptr && owner != nullptr && owner->IsVisible() &&
                          !owner->IsIconic() && owner_window->isVisible();
  const QPoint centre = over_owner ? owner_window->frameGeometry().center() : area.center();
  QRect frame(QPoint(0, 0), window_->frameGeometry().size());
  frame.moveCenter(centre);
  frame.moveRight(std::min(frame.right(), area.right()));
  frame.moveBottom(std::min(frame.bottom(), area.bottom()));
  frame.moveLeft(std::max(frame.left(), area.left()));
  frame.moveTop(std::max(frame.top(), area.top()));
  window_->move(frame.topLeft());
}

void DialogView::ApplyFocus() {
  if (detached_ || window_ == nullptr || !window_->isVisible()) {
    return;
  }
  HWND focus = dialog_->Focus();
  QWidget* target = focus != nullptr ? WidgetOf(focus) : nullptr;
  if (target == nullptr) {
    target = window_;
  }
  if (QApplication::focusWidget() != target) {
    target->setFocus(Qt::OtherFocusReason);
  }
  if (IsTextWindow(focus)) {
    SyncField(focus);
  }
}

void DialogView::InsertItem(HWND combo, int index) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr || index < 0 ||
      index >= static_cast<int>(combo->Items().size())) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->insertItem(index, FromCp932(combo->Items()[static_cast<std::size_t>(index)]));
  }
  SyncCurSel(combo);  // Qt picks a current item of its own on the first insert
}

void DialogView::RemoveItem(HWND combo, int index) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->removeItem(index);
  }
  SyncCurSel(combo);
}

void DialogView::ClearItems(HWND combo) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->clear();
  }
  SyncCurSel(combo);
}

void DialogView::SyncCurSel(HWND combo) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  {
    const QSignalBlocker block(box);
    box->setCurrentIndex(combo->CurSel());
  }
  SyncField(combo);  // setting the current item rewrote the field
}

void DialogView::SyncDropDown(HWND combo) {
  ComboBox* box = ComboOf(combo);
  if (detached_ || box == nullptr) {
    return;
  }
  if (combo->IsDroppedDown()) {
    box->ShowList();
  } else {
    box->HideList();
  }
}

void DialogView::SyncIcon() {
  if (detached_ || window_ == nullptr) {
    return;
  }
  window_->setWindowIcon(WindowIcon(dialog_->GetIcon(ICON_BIG), dialog_->GetIcon(ICON_SMALL)));
}

void DialogView::SyncIconic() {
  if (detached_ || window_ == nullptr || !window_->isVisible()) {
    return;
  }
  if (dialog_->IsIconic() && !window_->isMinimized()) {
    window_->showMinimized();
  } else if (!dialog_->IsIconic() && window_->isMinimized()) {
    window_->showNormal();
  }
}

// ---- From the window ------------------------------------------------------------

void DialogView::CloseRequested() {
  Dispatch([this] { UserSystemCommand(dialog_, SC_CLOSE); });
}

void DialogView::WindowStateChanged(bool minimized) {
  Dispatch([this, minimized] { ViewSetIconic(dialog_, minimized); });
}

bool DialogView::PaintIconic(QWidget& window) {
  if (detached_ || !dialog_->IsIconic()) {
    return false;
  }
  PaintRecord record;
  Dispatch([this, &record] { record = ViewPaint(dialog_); });
  QPainter painter(&window);
  for (const DrawIconCall& call : record.icons) {
    painter.drawPixmap(call.x, call.y, IconPixmap(call.icon));
  }
  return true;
}

void DialogView::OpenSystemMenu(QPoint global) {
  if (detached_ || menu_ != nullptr || !dialog_->HasSystemMenu() || !dialog_->AcceptsInput()) {
    return;
  }
  // No parent: the window may go while the menu is open.
  QMenu menu;
  menu.setFont(font_);
  for (const MenuItem& item : dialog_->SystemMenu()) {
    if ((item.flags & MF_SEPARATOR) != 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(FromCp932(item.text));
    action->setData(item.id);
    action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    if ((item.flags & MF_CHECKED) != 0) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  menu.installEventFilter(this);
  menu_ = &menu;
  menu_key_ = 0;
  const QPointer<DialogView> alive(this);
  const QAction* chosen = menu.exec(global);
  if (alive == nullptr) {
    return;
  }
  menu_ = nullptr;
  if (menu_key_ != 0) {
    const char key = menu_key_;
    Dispatch([this, key] { UserSystemMenuKey(dialog_, key); });
  } else if (chosen != nullptr) {
    const UINT command = chosen->data().toUInt();
    Dispatch([this, command] { UserSystemCommand(dialog_, command); });
  }
}

void DialogView::DropDownRequested(HWND combo, bool open) {
  Dispatch([combo, open] { UserShowDropDown(combo, open); });
}

// ---- Input ----------------------------------------------------------------------

bool DialogView::eventFilter(QObject* watched, QEvent* event) {
  if (detached_) {
    return false;
  }
  if (menu_ != nullptr && watched == menu_) {
    return event->type() == QEvent::KeyPress && HandleMenuKey(*static_cast<QKeyEvent*>(event));
  }
  if (lists_.count(watched) != 0) {
    return HandleListEvent(watched, event);
  }
  const HWND control = ControlOf(watched);
  if (control == nullptr && watched != window_) {
    return false;
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // The key comes here as a key press: no Qt shortcut takes it.
      event->accept();
      return true;
    case QEvent::KeyPress:
      HandleKey(control, *static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::KeyRelease:
      return true;
    case QEvent::InputMethod:
      if (delivering_) {
        return false;
      }
      HandleInputMethod(control, *static_cast<QInputMethodEvent*>(event));
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return control != nullptr && HandleMouse(watched, control, *static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return control != nullptr;
    default:
      return false;
  }
}

HWND DialogView::TextTarget(HWND control) const {
  if (IsTextWindow(control)) {
    return control;
  }
  HWND focus = dialog_->Focus();
  return IsTextWindow(focus) ? focus : nullptr;
}

void DialogView::HandleKey(HWND control, const QKeyEvent& event) {
  const unsigned modifiers = ModifiersOf(event.modifiers());
  const int key = event.key();
  if (key == Qt::Key_Space && modifiers == kModAlt) {
    OpenSystemMenu(window_->mapToGlobal(QPoint(0, 0)));
    return;
  }
  HWND target = TextTarget(control);
  if (target != nullptr) {
    const bool control_key = modifiers == kModControl;
    const bool shift_key = modifiers == kModShift;
    if ((control_key && key == Qt::Key_V) || (shift_key && key == Qt::Key_Insert)) {
      Paste(target);
      return;
    }
    if ((control_key && key == Qt::Key_C) || (control_key && key == Qt::Key_Insert)) {
      Copy(target);
      return;
    }
    if ((control_key && key == Qt::Key_X) || (shift_key && key == Qt::Key_Delete)) {
      const TextSelection selection = target->Selection();
      if (selection.start != selection.end && target == dialog_->Focus()) {
        Copy(target);
        Dispatch([this] { UserPressKey(dialog_, VK_DELETE, 0); });
      }
      return;
    }
    if ((modifiers & (kModControl | kModAlt)) == 0 && IsTypedText(event.text())) {
      TypeText(target, event.text());
      return;
    }
  }
  const UINT virtual_key = VirtualKeyOf(key);
  if (virtual_key == 0) {
    return;
  }
  const unsigned with = key == Qt::Key_Backtab ? (modifiers | kModShift) : modifiers;
  Dispatch([this, virtual_key, with] { UserPressKey(dialog_, virtual_key, with); });
}

bool DialogView::FieldTakes(HWND control, const QString& text) const {
  if (!LimitedToWidth(control)) {
    return true;
  }
  const TextField* field = FieldOf(control);
  return field == nullptr || field->Fits(text);
}

void DialogView::TypeText(HWND control, const QString& text) {
  const bool digits_only =
      control->Kind() == WindowKind::kEdit && (control->Style() & ES_NUMBER) != 0;
  for (const std::string& character : Cp932Characters(text)) {
    if (detached_) {
      return;
    }
    if (digits_only && !IsDigit(character)) {
      QApplication::beep();
      continue;
    }
    const MappedText now(control->Text());
    const TextSelection selection = control->Selection();
    const int low = now.PositionOf(std::min(selection.start, selection.end));
    const int high = now.PositionOf(std::max(selection.start, selection.end));
    const QString result = now.Text().left(low) + FromCp932(character) + now.Text().mid(high);
    if (!FieldTakes(control, result)) {
      QApplication::beep();
      continue;
    }
    Dispatch([control, &character] { UserTypeChar(control, character); });
  }
}

void DialogView::Paste(HWND control) {
  const QString pasted = FirstLine(QApplication::clipboard()->text());
  const MappedText now(control->Text());
  const TextSelection selection = control->Selection();
  const int low = now.PositionOf(std::min(selection.start, selection.end));
  const int high = now.PositionOf(std::max(selection.start, selection.end));
  const QString before = now.Text().left(low) + pasted;
  const QString result = before + now.Text().mid(high);
  if (!FieldTakes(control, result)) {
    QApplication::beep();
    return;
  }
  const std::string text = ToCp932(result);
  const int caret = static_cast<int>(ToCp932(before).size());
  Dispatch([control, &text, caret] {
    if (UserReplaceText(control, text)) {
      UserSetSelection(control, caret, caret);
    }
  });
}

void DialogView::Copy(HWND control) const {
  const TextSelection selection = control->Selection();
  const auto low = static_cast<std::size_t>(std::min(selection.start, selection.end));
  const auto high = static_cast<std::size_t>(std::max(selection.start, selection.end));
  if (low >= high || high > control->Text().size()) {
    return;
  }
  QApplication::clipboard()->setText(FromCp932(control->Text().substr(low, high - low)));
}

void DialogView::DeliverPreedit(TextField* field, const QInputMethodEvent& event, bool keep) {
  QInputMethodEvent preedit(keep ? event.preeditString() : QString(),
                            keep ? event.attributes() : QList<QInputMethodEvent::Attribute>());
  delivering_ = true;
  QApplication::sendEvent(field, &preedit);
  delivering_ = false;
}

void DialogView::HandleInputMethod(HWND control, const QInputMethodEvent& event) {
  HWND target = TextTarget(control);
  TextField* field = target != nullptr ? FieldOf(target) : nullptr;
  if (field == nullptr) {
    return;
  }
  // The field shows the composition; what is committed is typed through the
  // model, and the field then shows the model's text again (showing the
  // composition may have taken the field's selection away).
  const QString commit = event.commitString();
  if (commit.isEmpty()) {
    DeliverPreedit(field, event, true);
    if (event.preeditString().isEmpty()) {
      SyncField(target);
    }
    return;
  }
  DeliverPreedit(field, event, false);
  SyncField(target);
  TypeText(target, commit);
  if (!detached_) {
    SyncField(target);
    if (!event.preeditString().isEmpty()) {
      DeliverPreedit(field, event, true);
    }
  }
}

bool DialogView::HandleMouse(QObject* watched, HWND control, QMouseEvent& event) {
  const QEvent::Type type = event.type();
  const bool left = event.button() == Qt::LeftButton;
  const bool left_held = (event.buttons() & Qt::LeftButton) != 0;
  switch (control->Kind()) {
    case WindowKind::kPushButton:
    case WindowKind::kCheckBox: {
      auto* button = static_cast<QAbstractButton*>(WidgetOf(control));
      const bool inside = button->rect().contains(event.position().toPoint());
      if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && left) {
        pressed_ = control;
        button->setDown(true);
      } else if (type == QEvent::MouseMove && pressed_ == control) {
        button->setDown(inside);
      } else if (type == QEvent::MouseButtonRelease && left && pressed_ == control) {
        pressed_ = nullptr;
        button->setDown(false);
        if (inside) {
          Dispatch([control] { UserClick(control); });
        }
      }
      return true;
    }
    case WindowKind::kEdit:
    case WindowKind::kComboBox: {
      TextField* field = FieldOf(control);
      if (IsCombo(control) && watched != field) {
        // The combo box outside its field: the button that opens the list.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && left) {
          const bool open = !control->IsDroppedDown();
          Dispatch([control, open] { UserShowDropDown(control, open); });
          // The list now has the mouse; this click's release is not a click
          // outside it.
          release_opened_ = open && control->IsDroppedDown();
        }
        return true;
      }
      const MappedText text(control->Text());
      const int at = text.ByteOf(field->cursorPositionAt(event.position().toPoint()));
      if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && left) {
        pressed_ = control;
        anchor_ = at;
        Dispatch([control, at] { UserFocus(control, at); });
      } else if (type == QEvent::MouseMove && left_held && pressed_ == control) {
        const int anchor = anchor_;
        Dispatch([control, anchor, at] { UserSetSelection(control, anchor, at); });
      } else if (type == QEvent::MouseButtonRelease && left) {
        pressed_ = nullptr;
      }
      return true;
    }
    default:
      return false;
  }
}

bool DialogView::HandleListEvent(QObject* watched, QEvent* event) {
  const HWND combo = lists_.at(watched);
  ComboBox* box = ComboOf(combo);
  if (box == nullptr) {
    return false;
  }
  QAbstractItemView* list = box->view();
  switch (event->type()) {
    case QEvent::Hide:
      // The list closed by Qt's own doing (a click outside it).
      if (watched == list->parentWidget() && combo->IsDroppedDown()) {
        Dispatch([combo] { UserShowDropDown(combo, false); });
      }
      return false;
    case QEvent::ShortcutOverride:
      event->accept();
      return true;
    case QEvent::KeyPress:
      HandleKey(combo, *static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::KeyRelease:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      release_opened_ = false;
      return watched == list->viewport();
    case QEvent::MouseButtonRelease: {
      const bool opening_click = std::exchange(release_opened_, false);
      if (watched != list->viewport()) {
        return opening_click;
      }
      const auto& mouse = *static_cast<QMouseEvent*>(event);
      const QModelIndex index = list->indexAt(mouse.position().toPoint());
      if (mouse.button() == Qt::LeftButton && index.isValid()) {
        const int row = index.row();
        Dispatch([combo, row] { UserChooseItem(combo, row); });
      }
      return true;
    }
    default:
      return false;
  }
}

bool DialogView::HandleMenuKey(const QKeyEvent& event) {
  const QString text = event.text();
  char key = 0;
  if (text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetterOrNumber()) {
    key = static_cast<char>(text[0].unicode());
  } else if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    key = static_cast<char>('a' + (event.key() - Qt::Key_A));
  }
  if (key == 0) {
    return false;  // moving through the menu, Enter and Escape are the menu's
  }
  menu_key_ = key;
  menu_->close();
  return true;
}

}  // namespace platform::qt::detail
