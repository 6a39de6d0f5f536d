// A window's caption drawn by the view, on a window without the window
// system's frame: under Wayland the compositor draws none, and Qt's own
// decoration draws minimize and maximize buttons whatever the window allows
// (its maximize on a window of fixed size is a protocol error that ends the
// program); under X11 a stock window manager draws its minimize button on
// every window whatever the Motif hints say, but draws no frame at all for a
// window whose hints ask for no decorations. The caption shows the window's
// icon, which opens the system menu, its whole title, and the close box; a
// drag on it moves the window (under X11 the window manager's move, started
// once the pointer has moved, from the point pressed).
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "platform/types.h"

namespace platform::qt::detail {

class CaptionBar : public QWidget {
 public:
  // Whether a window with `style` gets a caption of the view's: a caption
  // style under Wayland or X11 (not on the offscreen platform, which has no
  // window system to move a window).
  [[nodiscard]] static bool Wanted(DWORD style);
  // The caption's height for the window's font.
  [[nodiscard]] static int HeightFor(const QFont& font);

  // Across the top of `window`, which it makes frameless; with `style`'s
  // system menu, the icon (on a click, `menu` with the point under the
  // icon; no icon without a `menu`) and the close box (`close`).
  CaptionBar(DWORD style, std::function<void(QPoint)> menu, std::function<void()> close,
             QWidget& window);

  [[nodiscard]] QRect CloseBox() const;
  [[nodiscard]] QRect IconArea() const;
  [[nodiscard]] QRect TitleArea() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool system_menu_;
  std::function<void(QPoint)> menu_;
  std::function<void()> close_;
  bool pressed_close_ = false;
  std::optional<QPoint> drag_from_;  // where the button went down (global), under X11
};

}  // namespace platform::qt::detail
