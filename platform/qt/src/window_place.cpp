#include "window_place.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

namespace platform::qt::detail {

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name, std::uint16_t length) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr),
      &std::free);
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the running window manager says it handles `atom` (it lists the
// atom in the root window's _NET_SUPPORTED).
bool WindowManagerSupports(xcb_connection_t* connection, const xcb_screen_t& screen,
                           xcb_atom_t atom) {
  static constexpr char kSupported[] = "_NET_SUPPORTED";
  const xcb_atom_t supported = Atom(connection, kSupported, sizeof kSupported - 1);
  if (supported == XCB_ATOM_NONE) {
    return false;
  }
  constexpr std::uint32_t kMostAtoms = 1024;
  const Reply reply(xcb_get_property_reply(connection,
                                           xcb_get_property(connection, 0, screen.root, supported,
                                                            XCB_ATOM_ATOM, 0, kMostAtoms),
                                           nullptr),
                    &std::free);
  if (reply == nullptr || reply->format != 32) {
    return false;
  }
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, atom) != atoms + count;
}

// The frame the window manager will give `window` (not yet mapped), from
// its answer to _NET_REQUEST_FRAME_EXTENTS; none without an answer within a
// short wait, from a window manager that does not list the request (no
// wait then), or outside X11.
QMargins RequestFrameExtents(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return {};
  }
  xcb_connection_t* connection = x11->connection();
  static constexpr char kRequest[] = "_NET_REQUEST_FRAME_EXTENTS";
  static constexpr char kExtents[] = "_NET_FRAME_EXTENTS";
  const xcb_atom_t request = Atom(connection, kRequest, sizeof kRequest - 1);
  const xcb_atom_t extents = Atom(connection, kExtents, sizeof kExtents - 1);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || screen == nullptr ||
      !WindowManagerSupports(connection, *screen, request)) {
    return {};
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // The window manager answers by setting the property on the window; a
  // window manager without the request never does.
  constexpr int kTries = 50;
  constexpr auto kPause = std::chrono::milliseconds(2);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const Reply reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (reply != nullptr && reply->format == 32 &&
        xcb_get_property_value_length(reply.get()) == 16) {
      const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
      // left, right, top, bottom
      return {static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
              static_cast<int>(value[3])};
    }
    std::this_thread::sleep_for(kPause);
  }
  return {};
}

}  // namespace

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
  QMargins margins;
  if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
    // A window without the window manager's frame is its own frame: nothing
    // to ask for or wait on.
    margins = QMargins();
  } else if (window.frameGeometry() != window.geometry()) {
    margins = FrameMargins(window);
  } else if (owner != nullptr && owner->isVisible() &&
             owner->frameGeometry() != owner->geometry()) {
    margins = FrameMargins(*owner);
  } else {
    margins = RequestFrameExtents(window);
  }
  QRect frame(QPoint(0, 0), window.size().grownBy(margins));
  frame.moveCenter(centre);
  frame.moveRight(std::min(frame.right(), area.right()));
  frame.moveBottom(std::min(frame.bottom(), area.bottom()));
  frame.moveLeft(std::max(frame.left(), area.left()));
  frame.moveTop(std::max(frame.top(), area.top()));
  // The client area's place: a move() would be taken as the frame's, which
  // Qt gets wrong while it has heard of the frame and not yet framed it.
  window.setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window.size()));
}

}  // namespace platform::qt::detail
