// For the tests of the platform's libraries: a visible control of a test
// dialog's template, 40 x 14 dialog units at the origin.
#pragma once

#include <string>
#include <utility>

#include "platform/resources.h"

namespace platform::testing {

inline ControlTemplate Control(int id, ControlKind kind, DWORD style, std::string text = {}) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.style = WS_CHILD | WS_VISIBLE | style;
  c.text = std::move(text);
  c.cx = 40;
  c.cy = 14;
  return c;
}

}  // namespace platform::testing
