// Starting the window manager's move of a window: the EWMH message for the
// keyboard move under X11, Qt's system move while a button is held.
#include "window_move.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform::qt::detail {

namespace {

// _NET_WM_MOVERESIZE's direction for a move with the keyboard.
constexpr std::uint32_t kMoveKeyboard = 10;
// The message comes from an ordinary application.
constexpr std::uint32_t kSourceApplication = 1;

bool StartKeyboardMove(QWidget& window) {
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
  const QPoint pointer = window.frameGeometry().center();
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = atom->atom;
  message.data.data32[0] = static_cast<std::uint32_t>(pointer.x());
  message.data.data32[1] = static_cast<std::uint32_t>(pointer.y());
  message.data.data32[2] = kMoveKeyboard;
  message.data.data32[3] = 0;  // no button
  message.data.data32[4] = kSourceApplication;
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
  return StartKeyboardMove(*window.window());
}

}  // namespace platform::qt::detail
