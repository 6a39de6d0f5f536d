/*
 * Turns a window's style bits into two masks, what may be done with it and what is drawn around
 * it, and writes them as one X11 property on its top-level window. That property only informs the
 * window manager, so a second function deals with states that arrive regardless. It compares the
 * window's current state with its Qt button flags and queues the removal of those not allowed. The
 * two share no state.
 */
#include "window_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform::qt::detail {

namespace {

// The Motif window manager hints (_MOTIF_WM_HINTS): flags, functions,
// decorations, input mode, status.
constexpr std::uint32_t kHintFunctions = 1U << 0U;
constexpr std::uint32_t kHintDecorations = 1U << 1U;
// Bit 0 of both masks means "all" in the Motif convention, which turns the other bits into
// exclusions, so the values here start at bit 1.
constexpr std::uint32_t kFunctionResize = 1U << 1U;
constexpr std::uint32_t kFunctionMove = 1U << 2U;
constexpr std::uint32_t kFunctionMinimize = 1U << 3U;
constexpr std::uint32_t kFunctionMaximize = 1U << 4U;
constexpr std::uint32_t kFunctionClose = 1U << 5U;
constexpr std::uint32_t kDecorationBorder = 1U << 1U;
constexpr std::uint32_t kDecorationResizeHandle = 1U << 2U;
constexpr std::uint32_t kDecorationTitle = 1U << 3U;
constexpr std::uint32_t kDecorationMenu = 1U << 4U;
constexpr std::uint32_t kDecorationMinimize = 1U << 5U;
constexpr std::uint32_t kDecorationMaximize = 1U << 6U;

// The states that change a window's size.
constexpr Qt::WindowStates kSizing = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

void SetWindowManagerHints(QWidget& window, DWORD style) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return;
  }
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  if ((style & (WS_BORDER | WS_THICKFRAME)) != 0 || (style & DS_MODALFRAME) != 0) {
    decorations |= kDecorationBorder;
  }
  // WS_CAPTION is two bits, one of them WS_BORDER, so a plain non-zero test would take a window
  // with only a border for one with a title.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    functions |= kFunctionMove;
    decorations |= kDecorationTitle;
  }
  if ((style & WS_SYSMENU) != 0) {
    functions |= kFunctionClose;
    decorations |= kDecorationMenu;
  }
  if ((style & WS_THICKFRAME) != 0) {
    functions |= kFunctionResize;
    decorations |= kDecorationResizeHandle;
  }
  if ((style & WS_MINIMIZEBOX) != 0) {
    functions |= kFunctionMinimize;
    decorations |= kDecorationMinimize;
  }
  if ((style & WS_MAXIMIZEBOX) != 0) {
    functions |= kFunctionMaximize;
    decorations |= kDecorationMaximize;
  }
  if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
    // The window draws its caption itself (or has none): no frame of the
    // window manager's, whose buttons would offer what the styles do not.
    decorations = 0;
  }
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                            nullptr),
      &std::free);
  if (atom == nullptr) {
    return;
  }
  // Both flags are set even when a mask is 0, so that 0 reads as "none" and not as "unspecified".
  // A style of WS_CAPTION and WS_SYSMENU gives functions 4 + 32 = 36 and decorations 2 + 8 + 16 =
  // 26.
  const std::array<std::uint32_t, 5> hints{kHintFunctions | kHintDecorations, functions,
                                           decorations, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                      static_cast<xcb_window_t>(window.window()->winId()), atom->atom, atom->atom,
                      32, hints.size(), hints.data());
  // xcb only buffers the request, and no reply is awaited here that would push it out.
  xcb_flush(connection);
}

bool LeaveStatesNotAllowed(QWidget& window, bool may_minimize) {
  const Qt::WindowFlags flags = window.windowFlags();
  Qt::WindowStates leave;
  if ((flags & Qt::WindowMaximizeButtonHint) == 0) {
    leave |= kSizing;
  }
  if (!may_minimize && (flags & Qt::WindowMinimizeButtonHint) == 0) {
    leave |= Qt::WindowMinimized;
  }
  if ((window.windowState() & leave) == 0) {
    return false;
  }
  // After the state change has been handled: Qt then asks the window system
  // to take the state off again.
  QMetaObject::invokeMethod(
      &window,
      [target = QPointer<QWidget>(&window), leave] {
        // The window may have been destroyed or have left the state before the queued call runs,
        // so both are tested again. Clearing only `leave` keeps other states: a minimized and
        // maximized window without a maximize box stays minimized.
        if (target != nullptr && (target->windowState() & leave) != 0) {
          target->setWindowState(target->windowState() & ~leave);
        }
      },
      Qt::QueuedConnection);
  return true;
}

}  // namespace platform::qt::detail
