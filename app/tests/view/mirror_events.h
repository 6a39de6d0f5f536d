// The mirror test's events: what a user does to the calculator, in words that
// neither the Qt view nor the model speaks, so that one table turns each into
// raw Qt input and another into the model's user actions. Plus the seeded
// generator of random sequences and the event groups a run may leave out.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/types.h"
#include "ui/resource.h"

namespace mirror {

enum class Kind {
  kType,         // `text`: one character, by its key (ASCII) or the input method (the rest)
  kKey,          // `key` with `mods` (kModShift | kModControl | kModAlt)
  kClick,        // a left click on control `id` of the top dialog; in a field at `at` of its width
  kDoubleClick,  // a double click into field `id` at `at`
  kDrag,         // a drag in field `id` from `at` to `to`
  kArrow,        // a click on the arrow of combo box `id`
  kChoose,       // a click on item `index` of combo box `id`'s open list
  kPaste,        // `text` on the clipboard, then Ctrl+V (Shift+Insert with `mods` kModShift)
  kDeactivate,   // another application's window becomes the active one
  kActivate,     // the top dialog's window becomes the active one again
  kMinimize,     // the window manager minimises the main window
  kRestore,      // and restores it
  kCloseBox,     // the top dialog's close box
  kAbout,        // Alt+Space opens the top dialog's system menu, A picks its about entry
  kForceEnd,     // (only to end a run that would not end) EndDialog of the top dialog
};

struct Event {
  Kind kind = Kind::kKey;
  std::string text;  // UTF-8
  platform::UINT key = 0;
  unsigned mods = 0;
  int id = 0;
  int index = 0;
  double at = 0;  // 0..1 across a field
  double to = 0;
  bool answer_ok = true;  // as the answer to a message box: OK (Enter), else Escape
  // Where a click into a field landed, in bytes, as the Qt run found it (the
  // pixel is the view's; the headless run takes the byte): press, then move.
  mutable int landed = -1;
  mutable int landed_to = -1;
};

// The groups of events, by the name a run's exclusion list uses.
inline const char* GroupOf(const Event& event) {
  using platform::kModAlt;
  using platform::kModControl;
  switch (event.kind) {
    case Kind::kType:
      return static_cast<unsigned char>(event.text[0]) < 0x80 ? "type" : "ime";
    case Kind::kKey:
      if (event.key == platform::VK_F4 && event.mods == 0) {
        return "listkeys";
      }
      if ((event.key == platform::VK_UP || event.key == platform::VK_DOWN) &&
          event.mods == kModAlt) {
        return "listkeys";
      }
      if ((event.mods & kModControl) != 0 && event.key >= 'A' && event.key <= 'Z') {
        return "editkeys";
      }
      if (event.key == 0x2D /* Insert */ ||
          (event.mods == platform::kModShift && event.key == platform::VK_DELETE)) {
        return "editkeys";
      }
      return "keys";
    case Kind::kClick:
      return "click";
    case Kind::kDoubleClick:
      return "dblclick";
    case Kind::kDrag:
      return "drag";
    case Kind::kArrow:
      return "arrow";
    case Kind::kChoose:
      return "choose";
    case Kind::kPaste:
      return "paste";
    case Kind::kDeactivate:
    case Kind::kActivate:
      return "activate";
    case Kind::kMinimize:
    case Kind::kRestore:
      return "minimize";
    case Kind::kCloseBox:
      return "close";
    case Kind::kAbout:
      return "about";
    case Kind::kForceEnd:
      return "end";
  }
  return "?";
}

inline std::string KeyName(platform::UINT key) {
  switch (key) {
    case platform::VK_BACK:
      return "Backspace";
    case platform::VK_TAB:
      return "Tab";
    case platform::VK_RETURN:
      return "Enter";
    case platform::VK_ESCAPE:
      return "Escape";
    case platform::VK_END:
      return "End";
    case platform::VK_HOME:
      return "Home";
    case platform::VK_LEFT:
      return "Left";
    case platform::VK_UP:
      return "Up";
    case platform::VK_RIGHT:
      return "Right";
    case platform::VK_DOWN:
      return "Down";
    case platform::VK_DELETE:
      return "Delete";
    case platform::VK_F4:
      return "F4";
    case 0x2D:
      return "Insert";
    default:
      return std::string(1, static_cast<char>(key));
  }
}

inline std::string Describe(const Event& event) {
  std::ostringstream out;
  auto mods = [&] {
    std::string m;
    if ((event.mods & platform::kModControl) != 0) {
      m += "Ctrl+";
    }
    if ((event.mods & platform::kModAlt) != 0) {
      m += "Alt+";
    }
    if ((event.mods & platform::kModShift) != 0) {
      m += "Shift+";
    }
    return m;
  };
  switch (event.kind) {
    case Kind::kType:
      out << "type \"" << event.text << "\"";
      break;
    case Kind::kKey:
      out << "key " << mods() << KeyName(event.key);
      break;
    case Kind::kClick:
      out << "click " << event.id << " at " << event.at;
      break;
    case Kind::kDoubleClick:
      out << "double-click " << event.id << " at " << event.at;
      break;
    case Kind::kDrag:
      out << "drag in " << event.id << " from " << event.at << " to " << event.to;
      break;
    case Kind::kArrow:
      out << "arrow of " << event.id;
      break;
    case Kind::kChoose:
      out << "choose item " << event.index << " of " << event.id;
      break;
    case Kind::kPaste:
      out << "paste \"" << event.text << "\"" << (event.mods != 0 ? " (Shift+Insert)" : "");
      break;
    case Kind::kDeactivate:
      out << "deactivate";
      break;
    case Kind::kActivate:
      out << "activate";
      break;
    case Kind::kMinimize:
      out << "minimise";
      break;
    case Kind::kRestore:
      out << "restore";
      break;
    case Kind::kCloseBox:
      out << "close box";
      break;
    case Kind::kAbout:
      out << "Alt+Space, A";
      break;
    case Kind::kForceEnd:
      out << "EndDialog";
      break;
  }
  out << (event.answer_ok ? "" : " [box: Escape]");
  return out.str();
}

// Random sequences of events, from one seed.
class Generator {
 public:
  Generator(std::uint64_t seed, std::set<std::string> excluded)
      : random_(seed), excluded_(std::move(excluded)) {}

  std::vector<Event> Sequence(int max_length) {
    const int length = Uniform(1, max_length);
    std::vector<Event> events;
    while (static_cast<int>(events.size()) < length) {
      Event event = One();
      if (excluded_.count(GroupOf(event)) == 0) {
        events.push_back(std::move(event));
      }
    }
    return events;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
  }

  std::string Character() {
    static const std::vector<std::string> kOthers = {
        "-", "+", " ", ".", ",", "a", "x", "Z", "%", "!", "e",
    };
    static const std::vector<std::string> kWide = {
        "\xe3\x81\x82",  // あ
        "\xe7\xa7\x92",  // 秒
        "\xef\xbc\x95",  // ５ (full width)
        "\xef\xbd\xb1",  // ｱ (half width)
        "\xe5\x86\x86",  // 円
    };
    const int roll = Uniform(0, 9);
    if (roll < 6) {
      return std::string(1, static_cast<char>('0' + Uniform(0, 9)));
    }
    return roll < 8 ? Pick(kOthers) : Pick(kWide);
  }

  std::string PasteText() {
    static const std::vector<std::string> kTexts = {
        "",      "0",   "12", "4700", "abc", "-5", " 7", "1\n2", "99999999999", "\xe3\x81\x82\x31",
        "3\r\n", "007",
    };
    if (Uniform(0, 2) == 0) {
      std::string text;
      for (int i = Uniform(1, 4); i > 0; --i) {
        text += Character();
      }
      return text;
    }
    return Pick(kTexts);
  }

  Event Key() {
    using namespace platform;  // NOLINT: the key names
    struct K {
      UINT key;
      unsigned mods;
    };
    static const std::vector<K> kKeys = {
        {VK_TAB, 0},
        {VK_TAB, kModShift},
        {VK_RETURN, 0},
        {VK_ESCAPE, 0},
        {VK_BACK, 0},
        {VK_DELETE, 0},
        {VK_LEFT, 0},
        {VK_RIGHT, 0},
        {VK_HOME, 0},
        {VK_END, 0},
        {VK_LEFT, kModShift},
        {VK_RIGHT, kModShift},
        {VK_HOME, kModShift},
        {VK_END, kModShift},
        {VK_LEFT, kModControl},
        {VK_RIGHT, kModControl},
        {VK_LEFT, kModControl | kModShift},
        {VK_RIGHT, kModControl | kModShift},
        {VK_UP, 0},
        {VK_DOWN, 0},
        {VK_DOWN, kModAlt},
        {VK_UP, kModAlt},
        {VK_F4, 0},
        {VK_F4, kModAlt},
        {'A', kModControl},
        {'Z', kModControl},
        {'C', kModControl},
        {'X', kModControl},
        {VK_DELETE, kModShift},
        {0x2D, kModControl},
    };
    const K& k = Pick(kKeys);
    Event event;
    event.kind = Kind::kKey;
    event.key = k.key;
    event.mods = k.mods;
    return event;
  }

  Event One() {
    static const std::vector<int> kFields = {ui::IDC_SIZE_KB, ui::IDC_SIZE_MB, ui::IDC_SECONDS,
                                             ui::IDC_MINUTES, ui::IDC_AUDIO,   ui::IDC_VIDEO,
                                             ui::IDC_PER};
    static const std::vector<int> kButtons = {
        platform::IDOK,      ui::IDC_CLEAR_SIZE, ui::IDC_CLEAR_TIME, ui::IDC_CLEAR_AUDIO,
        ui::IDC_CLEAR_VIDEO, ui::IDC_CALC,       ui::IDC_HOSEI,      ui::IDC_HOSEI,
        platform::IDCANCEL,  ui::IDC_CLEAR_SIZE, ui::IDC_CALC,
    };
    static const std::vector<int> kCombos = {ui::IDC_SIZE_MB, ui::IDC_AUDIO};
    Event event;
    event.answer_ok = Uniform(0, 2) != 0;
    const int roll = Uniform(0, 999);
    if (roll < 330) {
      event.kind = Kind::kType;
      event.text = Character();
    } else if (roll < 560) {
      Event key = Key();
      key.answer_ok = event.answer_ok;
      return key;
    } else if (roll < 680) {
      event.kind = Kind::kClick;
      event.id = Uniform(0, 1) == 0 ? Pick(kFields) : Pick(kButtons);
      event.at = Fraction();
    } else if (roll < 700) {
      event.kind = Kind::kDoubleClick;
      event.id = Pick(kFields);
      event.at = Fraction();
    } else if (roll < 720) {
      event.kind = Kind::kDrag;
      event.id = Pick(kFields);
      event.at = Fraction();
      event.to = Fraction();
    } else if (roll < 760) {
      event.kind = Kind::kArrow;
      event.id = Pick(kCombos);
    } else if (roll < 820) {
      event.kind = Kind::kChoose;
      event.id = Pick(kCombos);
      event.index = Uniform(0, event.id == ui::IDC_AUDIO ? 8 : 4);
    } else if (roll < 880) {
      event.kind = Kind::kPaste;
      event.text = PasteText();
      event.mods = Uniform(0, 3) == 0 ? platform::kModShift : 0;
    } else if (roll < 910) {
      event.kind = Uniform(0, 1) == 0 ? Kind::kDeactivate : Kind::kActivate;
    } else if (roll < 940) {
      event.kind = Uniform(0, 1) == 0 ? Kind::kMinimize : Kind::kRestore;
    } else if (roll < 975) {
      event.kind = Kind::kAbout;
    } else {
      event.kind = Kind::kCloseBox;
    }
    return event;
  }

  std::mt19937_64 random_;
  std::set<std::string> excluded_;
};

}  // namespace mirror
