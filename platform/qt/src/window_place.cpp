#include "window_place.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::qt::detail {

QMargins FrameMargins(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void PlaceBeforeFirstShow(QWidget& window, QWidget* owner, bool over_owner) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return;
  }
  QScreen* screen = owner != nullptr ? owner->screen() : window.screen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  over_owner = over_owner && owner != nullptr && owner->isVisible();
  const QPoint centre = over_owner ? owner->frameGeometry().center() : area.center();
  // Before its first show a window has no frame yet (the window manager adds
  // it on mapping): a dialog gets the frame its owner has, so the owner's
  // frame margins stand in for its own.
  QMargins margins;
  if (window.frameGeometry() != window.geometry()) {
    margins = FrameMargins(window);
  } else if (owner != nullptr && owner->isVisible()) {
    margins = FrameMargins(*owner);
  }
  QRect frame(QPoint(0, 0), window.size().grownBy(margins));
  frame.moveCenter(centre);
  frame.moveRight(std::min(frame.right(), area.right()));
  frame.moveBottom(std::min(frame.bottom(), area.bottom()));
  frame.moveLeft(std::max(frame.left(), area.left()));
  frame.moveTop(std::max(frame.top(), area.top()));
  window.move(frame.topLeft());
}

}  // namespace platform::qt::detail
