#include "edit_menu.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>

#include "platform/qt/qt_text.h"

namespace platform::qt::detail {

namespace {

// Takes the access keys from the open menu: the model decides what a key
// picks, so the menu only closes.
class AccessKeys final : public QObject {
 public:
  explicit AccessKeys(QMenu& menu) : menu_(menu) {}
  char key = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &menu_ || event->type() != QEvent::KeyPress) {
      return false;
    }
    const auto& press = *static_cast<QKeyEvent*>(event);
    const QString text = press.text();
    if (text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetterOrNumber()) {
      key = static_cast<char>(text[0].unicode());
    } else if (press.key() >= Qt::Key_A && press.key() <= Qt::Key_Z) {
      key = static_cast<char>('a' + (press.key() - Qt::Key_A));
    } else {
      return false;  // moving through the menu, Enter and Escape are the menu's
    }
    menu_.close();
    return true;
  }

 private:
  QMenu& menu_;
};

}  // namespace

EditMenuChoice RunEditMenu(const std::vector<MenuItem>& entries, const QFont& font, QWidget* window,
                           QPoint global) {
  // No parent, so that the menu may outlive the window; the window is its
  // transient parent, so that the window system knows whose popup it is.
  QMenu menu;
  menu.winId();
  if (window != nullptr && window->windowHandle() != nullptr) {
    menu.windowHandle()->setTransientParent(window->windowHandle());
  }
  menu.setFont(font);
  for (const MenuItem& item : entries) {
    if ((item.flags & MF_SEPARATOR) != 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(FromCp932(item.text));
    action->setData(item.id);
    action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
  }
  AccessKeys keys(menu);
  menu.installEventFilter(&keys);
  const QAction* chosen = menu.exec(global);
  EditMenuChoice choice;
  if (keys.key != 0) {
    choice.key = keys.key;
  } else if (chosen != nullptr) {
    choice.command = chosen->data().toUInt();
  }
  return choice;
}

}  // namespace platform::qt::detail
