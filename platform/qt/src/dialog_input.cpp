#include "dialog_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "dialog_mirror.h"
#include "edit_menu.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "platform/view.h"
#include "widgets.h"
#include "window_move.h"

namespace platform::qt::detail {

namespace {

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
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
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
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_F10:
      return VK_F10;
    case Qt::Key_Menu:
      return VK_APPS;
    default:
      // Letters, for Ctrl+A, Ctrl+C and the like.
      return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<UINT>('A' + (key - Qt::Key_A)) : 0;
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

}  // namespace

template <class Action>
void DialogInput::Dispatch(Action&& action) {
  if (!widgets_.detached) {
    dispatcher_.Dispatch(std::forward<Action>(action));
  }
}

// ---- From the window ------------------------------------------------------------

void DialogInput::CloseRequested() {
  Dispatch([this] { UserSystemCommand(widgets_.dialog, SC_CLOSE); });
}

void DialogInput::WindowActivated(bool active) {
  Dispatch([this, active] { UserActivate(widgets_.dialog, active); });
  // Qt gives the window back the focus it had; the model's is the one.
  mirror_.ApplyFocus();
}

void DialogInput::WindowStateChanged(bool minimized) {
  Dispatch([this, minimized] { ViewSetIconic(widgets_.dialog, minimized); });
  mirror_.ApplyFocus();
}

void DialogInput::SystemMenuRequested(LPARAM where) {
  // Shown once the model's call has returned: the menu runs a loop of its
  // own, and its choice is a user action.
  const QPoint at = where == static_cast<LPARAM>(-1)
                        ? QPoint()
                        : QPoint(static_cast<short>(LOWORD(static_cast<UINT_PTR>(where))),
                                 static_cast<short>(HIWORD(static_cast<UINT_PTR>(where))));
  const bool keyboard = where == static_cast<LPARAM>(-1);
  QMetaObject::invokeMethod(
      this,
      [this, at, keyboard] {
        if (!widgets_.detached && widgets_.window != nullptr) {
          OpenSystemMenu(keyboard ? widgets_.window->mapToGlobal(QPoint(0, 0)) : at);
        }
      },
      Qt::QueuedConnection);
}

void DialogInput::MoveRequested() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!widgets_.detached && widgets_.window != nullptr) {
          StartWindowMove(*widgets_.window);
        }
      },
      Qt::QueuedConnection);
}

bool DialogInput::PaintIconic(QWidget& window) {
  if (widgets_.detached || !widgets_.dialog->IsIconic()) {
    return false;
  }
  PaintRecord record;
  Dispatch([this, &record] { record = ViewPaint(widgets_.dialog); });
  QPainter painter(&window);
  for (const DrawIconCall& call : record.icons) {
    painter.drawPixmap(call.x, call.y, IconPixmap(call.icon));
  }
  return true;
}

void DialogInput::OpenSystemMenu(QPoint global) {
  if (widgets_.detached || menu_ != nullptr || !widgets_.dialog->HasSystemMenu() ||
      !widgets_.dialog->AcceptsInput()) {
    return;
  }
  // No parent: the window may go while the menu is open. The window stays
  // its transient parent (a weak link), so that the window system knows
  // whose menu it is; Wayland places a popup only relative to its parent.
  QMenu menu;
  menu.winId();
  menu.windowHandle()->setTransientParent(widgets_.window->windowHandle());
  menu.setFont(widgets_.font);
  for (const MenuItem& item : widgets_.dialog->SystemMenu()) {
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
  const QPointer<DialogInput> alive(this);
  const QAction* chosen = menu.exec(global);
  if (alive == nullptr) {
    return;
  }
  menu_ = nullptr;
  if (menu_key_ != 0) {
    const char key = menu_key_;
    Dispatch([this, key] { UserSystemMenuKey(widgets_.dialog, key); });
  } else if (chosen != nullptr) {
    const UINT command = chosen->data().toUInt();
    Dispatch([this, command] { UserSystemCommand(widgets_.dialog, command); });
  }
}

void DialogInput::DropDownRequested(HWND combo, bool open) {
  Dispatch([combo, open] { UserShowDropDown(combo, open); });
}

// ---- Input ----------------------------------------------------------------------

bool DialogInput::eventFilter(QObject* watched, QEvent* event) {
  if (widgets_.detached) {
    return false;
  }
  if (menu_ != nullptr && watched == menu_) {
    return event->type() == QEvent::KeyPress && HandleMenuKey(*static_cast<QKeyEvent*>(event));
  }
  if (widgets_.lists.contains(watched)) {
    return HandleListEvent(watched, event);
  }
  const HWND control = widgets_.ControlOf(watched);
  if (control == nullptr && watched != widgets_.window) {
    return false;
  }
  if (TakeKey(*event)) {
    return true;
  }
  switch (event->type()) {
    case QEvent::InputMethod:
      if (delivering_) {
        return false;
      }
      HandleInputMethod(*static_cast<QInputMethodEvent*>(event));
      return true;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // A right-click: on a control or the window's background.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        HWND window = control != nullptr ? control : widgets_.dialog;
        // An edit's own menu opens where the click was (ContextMenuRequested).
        context_click_ = true;
        context_at_ = at;
        Dispatch([window, at] { UserRightClick(window, at.x(), at.y()); });
        context_click_ = false;
        return true;
      }
      return control != nullptr && HandleMouse(watched, control, *static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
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

bool DialogInput::TakeKey(QEvent& event) {
  switch (event.type()) {
    case QEvent::ShortcutOverride:
      // The key comes here as a key press: no Qt shortcut takes it.
      event.accept();
      return true;
    case QEvent::KeyPress:
      HandleKey(static_cast<QKeyEvent&>(event));
      return true;
    case QEvent::KeyRelease:
      return true;
    default:
      return false;
  }
}

HWND DialogInput::TextTarget() {
  // Keys go to the model's focus, whatever widget Qt delivered them to; the
  // model is told first that a key reached the window.
  HWND focus = nullptr;
  Dispatch([this, &focus] { focus = UserKeyArrives(widgets_.dialog); });
  if (widgets_.detached) {
    return nullptr;
  }
  return IsTextWindow(focus) ? focus : nullptr;
}

void DialogInput::HandleKey(const QKeyEvent& event) {
  const unsigned modifiers = ModifiersOf(event.modifiers());
  const int key = event.key();
  HWND target = TextTarget();
  if (target != nullptr && (modifiers & (kModControl | kModAlt)) == 0 &&
      IsTypedText(event.text())) {
    TypeText(target, event.text());
    return;
  }
  const UINT virtual_key = VirtualKeyOf(key);
  if (virtual_key == 0) {
    return;
  }
  const unsigned with = key == Qt::Key_Backtab ? (modifiers | kModShift) : modifiers;
  Dispatch([this, virtual_key, with] { UserPressKey(widgets_.dialog, virtual_key, with); });
}

void DialogInput::TypeText(HWND control, const QString& text) {
  for (const std::string& character : Cp932Characters(text)) {
    if (widgets_.detached) {
      return;
    }
    Dispatch([control, &character] { UserTypeChar(control, character); });
  }
}

void DialogInput::ContextMenuRequested(HWND control) {
  // Shown once the model's call has returned: an observer must not call
  // into the model, and the menu's choice does.
  QPoint global;
  if (std::exchange(context_click_, false)) {
    global = context_at_;
  } else if (const TextField* field = widgets_.FieldOf(control)) {
    global = field->mapToGlobal(field->rect().center());
  }
  QMetaObject::invokeMethod(
      this, [this, control, global] { ShowContextMenu(control, global); }, Qt::QueuedConnection);
}

void DialogInput::ShowContextMenu(HWND control, QPoint global) {
  if (widgets_.detached || !control->AcceptsInput()) {
    return;
  }
  const QPointer<DialogInput> alive(this);
  const EditMenuChoice choice =
      RunEditMenu(EditMenu(control), widgets_.font, widgets_.window, global);
  if (alive == nullptr) {
    return;
  }
  if (choice.key != 0) {
    Dispatch([control, key = choice.key] { UserEditMenuKey(control, key); });
  } else if (choice.command != 0) {
    Dispatch([control, command = choice.command] { UserEditMenuCommand(control, command); });
  }
}

void DialogInput::DeliverPreedit(TextField* field, const QInputMethodEvent& event, bool keep) {
  QInputMethodEvent preedit(keep ? event.preeditString() : QString(),
                            keep ? event.attributes() : QList<QInputMethodEvent::Attribute>());
  delivering_ = true;
  QApplication::sendEvent(field, &preedit);
  delivering_ = false;
}

void DialogInput::HandleInputMethod(const QInputMethodEvent& event) {
  HWND target = TextTarget();
  TextField* field = target != nullptr ? widgets_.FieldOf(target) : nullptr;
  if (field == nullptr) {
    return;
  }
  // The field shows the composition; what is committed is typed through the
  // model, and the field then shows the model's text again (showing the
  // composition may have taken the field's selection away).
  const QString& commit = event.commitString();
  if (commit.isEmpty()) {
    DeliverPreedit(field, event, true);
    if (event.preeditString().isEmpty()) {
      mirror_.SyncField(target);
    }
    return;
  }
  DeliverPreedit(field, event, false);
  mirror_.SyncField(target);
  TypeText(target, commit);
  if (!widgets_.detached) {
    mirror_.SyncField(target);
    if (!event.preeditString().isEmpty()) {
      DeliverPreedit(field, event, true);
    }
  }
}

bool DialogInput::HandleMouse(QObject* watched, HWND control, QMouseEvent& event) {
  const QEvent::Type type = event.type();
  const bool left = event.button() == Qt::LeftButton;
  // A double click presses again, as a second press would.
  const bool left_press =
      left && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick);
  const bool left_held = (event.buttons() & Qt::LeftButton) != 0;
  switch (control->Kind()) {
    case WindowKind::kPushButton:
    case WindowKind::kCheckBox: {
      // The model holds the press; the button shows it through the mirror.
      const bool inside = widgets_.WidgetOf(control)->rect().contains(event.position().toPoint());
      if (left_press) {
        Dispatch([control] { UserButtonDown(control); });
      } else if (type == QEvent::MouseMove) {
        Dispatch([control, inside] { UserButtonMove(control, inside); });
      } else if (type == QEvent::MouseButtonRelease && left) {
        Dispatch([control, inside] { UserButtonUp(control, inside); });
      }
      return true;
    }
    case WindowKind::kEdit:
    case WindowKind::kComboBox: {
      TextField* field = widgets_.FieldOf(control);
      if (IsCombo(control) && watched != field) {
        // The combo box outside its field: the button that opens the list.
        if (left_press) {
          const bool open = !control->IsDroppedDown();
          Dispatch([control, open] { UserShowDropDown(control, open); });
          // The list now has the mouse; this click's release is not a click
          // outside it.
          release_opened_ = open && control->IsDroppedDown();
        }
        return true;
      }
      const MappedText text(control->Text());
      const QPoint point = event.position().toPoint();
      const int at = text.ByteOf(field->cursorPositionAt(point));
      if (event.button() == Qt::RightButton) {
        // The menu comes with the release (the window's event filter), as
        // the platform's WM_CONTEXTMENU.
        return true;
      }
      if (left && type == QEvent::MouseButtonDblClick) {
        pressed_ = nullptr;
        const int character = text.ByteOf(field->CharacterAt(point));
        Dispatch([control, character] { UserDoubleClick(control, character); });
        return true;
      }
      if (left_press) {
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

bool DialogInput::HandleListEvent(QObject* watched, QEvent* event) {
  const HWND combo = widgets_.lists.at(watched);
  ComboBox* box = widgets_.ComboOf(combo);
  if (box == nullptr) {
    return false;
  }
  if (TakeKey(*event)) {
    return true;
  }
  QAbstractItemView* list = box->List();
  switch (event->type()) {
    case QEvent::Hide:
      // The list closed by Qt's own doing (a click outside it).
      if (watched == list->parentWidget() && combo->IsDroppedDown()) {
        Dispatch([combo] { UserShowDropDown(combo, false); });
      }
      return false;
    case QEvent::MouseMove: {
      // The mouse over an item highlights it in the model; the list shows
      // the model's highlight, never one of its own.
      if (watched != list->viewport()) {
        return false;
      }
      const auto& mouse = *static_cast<QMouseEvent*>(event);
      const QModelIndex index = list->indexAt(mouse.position().toPoint());
      if (index.isValid() && index.row() != combo->CurSel()) {
        const int row = index.row();
        Dispatch([combo, row] { UserHighlightItem(combo, row); });
      }
      return true;
    }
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

bool DialogInput::HandleMenuKey(const QKeyEvent& event) {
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
