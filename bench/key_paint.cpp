// Key to paint, measured from outside the program: an XTest key press sent
// to the X server, and the first Damage event of the window after it (the
// program has drawn its answer into the window). Keys alternate: a digit,
// then BackSpace, so that the field's text keeps its length; after each the
// window is left to settle before the next key, and its further damage is
// dropped.
// Usage: key_paint WINDOW PAIRS [SETTLE_MS]
// Prints one line per key: "digit" or "back", the microseconds to its first
// Damage event, and the microseconds to its last one before the window
// settled (the whole answer drawn: the other fields a key changes too).
// The window must have the keyboard focus, in a field that takes digits.
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKeysym5 = 0x35;             // XK_5
constexpr std::uint32_t kKeysymBackSpace = 0xff08;   // XK_BackSpace
constexpr auto kNoDamage = std::chrono::seconds(2);  // a key that paints nothing

struct Connection {
  xcb_connection_t* c = nullptr;
  std::uint8_t damage_event = 0;
  ~Connection() {
    if (c != nullptr) {
      xcb_disconnect(c);
    }
  }
};

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The first key code that types `keysym` without modifiers; 0 when none.
xcb_keycode_t KeycodeOf(xcb_connection_t* c, std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  const ReplyPtr<xcb_get_keyboard_mapping_reply_t> map(
      xcb_get_keyboard_mapping_reply(
          c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
          nullptr),
      &std::free);
  if (map == nullptr) {
    return 0;
  }
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int per = map->keysyms_per_keycode;
  for (int i = 0; i < count; ++i) {
    if (per > 0 && syms[i * per] == keysym) {
      return static_cast<xcb_keycode_t>(first + i);
    }
  }
  return 0;
}

// Waits for the window's next Damage event, until `deadline`; false when
// none came (or the connection broke).
bool WaitForDamage(const Connection& x, Clock::time_point deadline) {
  const int fd = xcb_get_file_descriptor(x.c);
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x.c)) {
      const bool damage = (event->response_type & 0x7f) == x.damage_event;
      std::free(event);
      if (damage) {
        return true;
      }
    }
    if (xcb_connection_has_error(x.c) != 0) {
      return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd wait{fd, POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()) + 1);
  }
}

// Waits until the server has handled every request sent so far.
void RoundTrip(xcb_connection_t* c) {
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Marks the window's damage repaired and drops what is queued, so that the
// next Damage event is new drawing.
void Repair(const Connection& x, xcb_damage_damage_t damage) {
  xcb_damage_subtract(x.c, damage, XCB_NONE, XCB_NONE);
  RoundTrip(x.c);
  while (xcb_generic_event_t* event = xcb_poll_for_event(x.c)) {
    std::free(event);
  }
}

void Fake(const Connection& x, std::uint8_t type, xcb_keycode_t key) {
  xcb_test_fake_input(x.c, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

struct KeyTimes {
  long first_us;  // to the first damage: the key's own field drawn
  long last_us;   // to the last damage before the window settled
};

// One key: pressed, timed to the first damage, released, settled, timed to
// the last damage. Empty when the window drew nothing.
std::optional<KeyTimes> MeasureKey(const Connection& x, xcb_damage_damage_t damage,
                                   xcb_keycode_t key, std::chrono::milliseconds settle) {
  Repair(x, damage);
  Fake(x, XCB_KEY_PRESS, key);
  // The clock starts before the request leaves: on one core the server and
  // the program may run before this process does again.
  const Clock::time_point start = Clock::now();
  xcb_flush(x.c);
  const bool painted = WaitForDamage(x, start + kNoDamage);
  const Clock::time_point end = Clock::now();
  Fake(x, XCB_KEY_RELEASE, key);
  xcb_flush(x.c);
  // The window settles: the release, and any further drawing of the key.
  Clock::time_point last = end;
  const Clock::time_point quiet = Clock::now() + settle;
  while (WaitForDamage(x, quiet)) {
    last = Clock::now();
  }
  if (!painted) {
    return std::nullopt;
  }
  const auto us = [start](Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::microseconds>(at - start).count();
  };
  return KeyTimes{us(end), us(last)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WINDOW PAIRS [SETTLE_MS]\n", argv[0]);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const int pairs = std::atoi(argv[2]);
  const std::chrono::milliseconds settle(argc > 3 ? std::atoi(argv[3]) : 150);

  Connection x;
  x.c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x.c) != 0) {
    std::fprintf(stderr, "key_paint: no X display\n");
    return 1;
  }
  const xcb_query_extension_reply_t* damage_ext = xcb_get_extension_data(x.c, &xcb_damage_id);
  const xcb_query_extension_reply_t* test_ext = xcb_get_extension_data(x.c, &xcb_test_id);
  if (damage_ext == nullptr || damage_ext->present == 0 || test_ext == nullptr ||
      test_ext->present == 0) {
    std::fprintf(stderr, "key_paint: the X server lacks DAMAGE or XTEST\n");
    return 1;
  }
  x.damage_event = damage_ext->first_event + XCB_DAMAGE_NOTIFY;
  std::free(xcb_damage_query_version_reply(
      x.c, xcb_damage_query_version(x.c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
      nullptr));

  const xcb_keycode_t digit = KeycodeOf(x.c, kKeysym5);
  const xcb_keycode_t back = KeycodeOf(x.c, kKeysymBackSpace);
  if (digit == 0 || back == 0) {
    std::fprintf(stderr, "key_paint: no key code for 5 or BackSpace\n");
    return 1;
  }
  const xcb_damage_damage_t damage = xcb_generate_id(x.c);
  // Every drawn rectangle is an event of its own: the first times the key's
  // own field, the last the whole answer.
  const xcb_void_cookie_t created =
      xcb_damage_create_checked(x.c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  if (xcb_generic_error_t* error = xcb_request_check(x.c, created)) {
    std::fprintf(stderr, "key_paint: no window 0x%x\n", window);
    std::free(error);
    return 1;
  }
  int missed = 0;
  for (int i = 0; i < pairs; ++i) {
    for (const auto& [key, name] : {std::pair{digit, "digit"}, std::pair{back, "back"}}) {
      if (const std::optional<KeyTimes> times = MeasureKey(x, damage, key, settle)) {
        std::printf("%s %ld %ld\n", name, times->first_us, times->last_us);
      } else {
        ++missed;
      }
    }
  }
  std::fflush(stdout);
  if (missed != 0) {
    std::fprintf(stderr, "key_paint: %d keys painted nothing\n", missed);
    return 1;
  }
  return 0;
}
