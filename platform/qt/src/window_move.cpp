// Starting the window manager's move of a window: the EWMH message for the
// keyboard move and for the move with the mouse from a point under X11, Qt's
// system move while a button is held.
#include "window_move.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform::qt::detail {

namespace {

// _NET_WM_MOVERESIZE's directions: a move with the mouse, with the keyboard.
constexpr std::uint32_t kMoveMouse = 8;
constexpr std::uint32_t kMoveKeyboard = 10;
// The message comes from an ordinary application.
constexpr std::uint32_t kSourceApplication = 1;

// Asks the window manager to start a move of `window` (a top-level window)
// in `direction`, with the pointer at `pointer` (in the screen's pixels) and
// `button` held (0: none). False outside X11.
bool SendMoveResize(QWidget& window, QPoint pointer, std::uint32_t direction,
                    std::uint32_t button) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return false;
  }
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_NET_WM_MOVERESIZE";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                            nullptr),
      &std::free);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (atom == nullptr || screen == nullptr) {
    return false;
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = atom->atom;
  message.data.data32[0] = static_cast<std::uint32_t>(pointer.x());
  message.data.data32[1] = static_cast<std::uint32_t>(pointer.y());
  message.data.data32[2] = direction;
  message.data.data32[3] = button;
  message.data.data32[4] = kSourceApplication;
  if (button != 0) {
    // The pointer is ours while the button is held: the window manager can
    // take it only once we let it go.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  }
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  return true;
}

}  // namespace

bool StartWindowMove(QWidget& window) {
  QWindow* handle = window.window()->windowHandle();
  if (handle == nullptr) {
    return false;
  }
  if (QGuiApplication::mouseButtons() != Qt::NoButton && handle->startSystemMove()) {
    return true;
  }
  QWidget& top = *window.window();
  return SendMoveResize(top, top.frameGeometry().center(), kMoveKeyboard, 0);
}

bool StartMouseMoveFrom(QWidget& window, QPoint from) {
  QWidget& top = *window.window();
  const qreal scale = top.devicePixelRatioF();
  return SendMoveResize(top, QPoint(qRound(from.x() * scale), qRound(from.y() * scale)), kMoveMouse,
                        XCB_BUTTON_INDEX_1);
}

}  // namespace platform::qt::detail
