#include "caption_bar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "window_move.h"

namespace platform::qt::detail {

namespace {

// Space around the caption's text, and between its parts.
constexpr int kPadding = 4;
constexpr int kSmallIcon = 16;

QFont CaptionFont(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

bool CaptionBar::Wanted(DWORD style) {
  const QString platform = QGuiApplication::platformName();
  return (style & WS_CAPTION) == WS_CAPTION &&
         (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("xcb"));
}

// Measured in the window's font, whose face is loaded already, not in the
// bold one the title is drawn in, which would then be looked up before the
// window shows instead of at its first paint: a family's bold face is of
// its regular face's height, or within a pixel of it (the same face
// emboldened where it has none), and the title is drawn centred.
int CaptionBar::HeightFor(const QFont& font) {
  return std::max(QFontMetrics(font).height(), kSmallIcon) + 2 * kPadding;
}

CaptionBar::CaptionBar(DWORD style, std::function<void(QPoint)> menu, std::function<void()> close,
                       QWidget& window)
    : QWidget(&window),
      system_menu_((style & WS_SYSMENU) != 0),
      menu_(std::move(menu)),
      close_(std::move(close)) {
  // Qt drops the frameless hint beside a close button's.
  window.setWindowFlags(window.windowType() | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::NoFocus);
  setFont(CaptionFont(window.font()));
  setGeometry(0, 0, window.width(), HeightFor(window.font()));
  window.installEventFilter(this);  // to follow the window's width
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::Resize) {
    setGeometry(0, 0, window()->width(), height());
  }
  return false;
}

QRect CaptionBar::CloseBox() const {
  if (!system_menu_) {
    return {};
  }
  const int side = height() - 2 * kPadding;
  return {width() - kPadding - side, kPadding, side, side};
}

QRect CaptionBar::IconArea() const {
  // Only an icon of the window's own (the application's is every window's
  // icon that has none), and only with a menu for it to open (a message
  // box has none: its icon would do nothing).
  const QIcon icon = window()->windowIcon();
  if (!system_menu_ || !menu_ || icon.isNull() ||
      icon.cacheKey() == QGuiApplication::windowIcon().cacheKey()) {
    return {};
  }
  return {kPadding, (height() - kSmallIcon) / 2, kSmallIcon, kSmallIcon};
}

QRect CaptionBar::TitleArea() const {
  const QRect icon = IconArea();
  const QRect close = CloseBox();
  const int left = icon.isNull() ? kPadding : icon.right() + 1 + kPadding;
  const int right = close.isNull() ? width() - kPadding : close.left() - kPadding;
  return {left, 0, std::max(0, right - left), height()};
}

bool CaptionBar::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    update();
  }
  return QWidget::event(event);
}

void CaptionBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const bool active = window()->isActiveWindow();
  const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
  painter.fillRect(rect(), active ? palette().color(group, QPalette::Highlight)
                                  : palette().color(group, QPalette::Mid));
  const QColor ink = active ? palette().color(group, QPalette::HighlightedText)
                            : palette().color(group, QPalette::Window);
  if (const QRect icon = IconArea(); !icon.isNull()) {
    window()->windowIcon().paint(&painter, icon);
  }
  painter.setPen(ink);
  const QRect title = TitleArea();
  painter.drawText(
      title, Qt::AlignLeft | Qt::AlignVCenter,
      fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, title.width()));
  if (const QRect close = CloseBox(); !close.isNull()) {
    painter.fillRect(close, palette().color(group, QPalette::Button));
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.drawRect(close.adjusted(0, 0, -1, -1));
    const QRect cross = close.adjusted(kPadding, kPadding, -kPadding - 1, -kPadding - 1);
    QPen pen = painter.pen();
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
  }
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && CloseBox().contains(at)) {
    pressed_close_ = true;
    return;
  }
  if (event->button() == Qt::LeftButton && IconArea().contains(at)) {
    if (menu_) {
      menu_(mapToGlobal(IconArea().bottomLeft() + QPoint(0, 1)));
    }
    return;
  }
  if (event->button() == Qt::RightButton) {
    if (system_menu_ && menu_) {
      menu_(event->globalPosition().toPoint());
    }
    return;
  }
  if (event->button() != Qt::LeftButton) {
    return;
  }
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // The window manager's move, once the pointer moves (StartMouseMoveFrom).
    drag_from_ = event->globalPosition().toPoint();
  } else if (window()->windowHandle() != nullptr) {
    // The compositor takes a move only while the button it was asked with
    // is held.
    window()->windowHandle()->startSystemMove();
  }
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!drag_from_.has_value() || (event->buttons() & Qt::LeftButton) == 0) {
    drag_from_.reset();
    return;
  }
  if ((event->globalPosition().toPoint() - *drag_from_).manhattanLength() <
      QApplication::startDragDistance()) {
    return;
  }
  const QPoint from = *drag_from_;
  drag_from_.reset();
  StartMouseMoveFrom(*window(), from);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  drag_from_.reset();
  const bool close = pressed_close_ && CloseBox().contains(event->position().toPoint());
  pressed_close_ = false;
  if (close && close_) {
    close_();
  }
}

}  // namespace platform::qt::detail
