#include "platform/accessible_names.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// A drop-down combo box's template height holds its open list too; its
// field is as tall as a single-line edit of a template, 14 dialog units.
constexpr int kFieldHeight = 14;

struct Span {
  int top = 0;
  int bottom = 0;  // exclusive
  [[nodiscard]] bool Holds(int y) const { return y >= top && y < bottom; }
  [[nodiscard]] bool Overlaps(const Span& other) const {
    return top < other.bottom && other.top < bottom;
  }
};

bool IsField(const ControlTemplate& c) {
  return c.kind == ControlKind::kEdit || c.kind == ControlKind::kComboBox;
}

bool IsText(const ControlTemplate& c) { return c.kind == ControlKind::kStaticText; }

// The field's own line: its height, a combo box's field only.
Span LineOf(const ControlTemplate& c) {
  const int height = c.kind == ControlKind::kComboBox ? std::min(c.cy, kFieldHeight) : c.cy;
  return {c.y, c.y + height};
}

int CentreY(const ControlTemplate& c) { return c.y + c.cy / 2; }
int Right(const ControlTemplate& c) { return c.x + c.cx; }

bool IsRightAligned(const ControlTemplate& c) {
  return (c.ex_style & WS_EX_RIGHT) != 0 || (c.style & SS_TYPEMASK) == SS_RIGHT;
}

// The text a static text shows, as a reader says it.
std::string Spoken(const ControlTemplate& c) {
  return (c.style & SS_NOPREFIX) != 0 ? c.text : WithoutAccessKeys(c.text);
}

// A push button and the fields just after it that its height overlaps.
struct Group {
  std::size_t button = 0;
  std::vector<std::size_t> fields;  // template order
  Span band;
};

// The nearest control to the left of `field` (right edge at or before its
// left edge) whose height overlaps its line; none when there is no such.
std::optional<std::size_t> NearestBefore(const std::vector<ControlTemplate>& controls,
                                         std::size_t field) {
  const ControlTemplate& f = controls[field];
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlTemplate& c = controls[i];
    if (i == field || IsText(c) || Right(c) > f.x || !Span{c.y, c.y + c.cy}.Overlaps(LineOf(f))) {
      continue;
    }
    if (!best || Right(c) > Right(controls[*best])) {
      best = i;
    }
  }
  return best;
}

std::vector<Group> GroupsOf(const std::vector<ControlTemplate>& controls) {
  std::vector<Group> groups;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!IsField(controls[i])) {
      continue;
    }
    const std::optional<std::size_t> before = NearestBefore(controls, i);
    if (!before || controls[*before].kind != ControlKind::kPushButton) {
      continue;
    }
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& g) { return g.button == *before; });
    if (group == groups.end()) {
      const ControlTemplate& b = controls[*before];
      groups.push_back({*before, {}, {b.y, b.y + b.cy}});
      group = std::prev(groups.end());
    }
    group->fields.push_back(i);
    const Span line = LineOf(controls[i]);
    group->band = {std::min(group->band.top, line.top), std::max(group->band.bottom, line.bottom)};
  }
  return groups;
}

const Group* GroupOf(const std::vector<Group>& groups, std::size_t field) {
  for (const Group& g : groups) {
    if (std::find(g.fields.begin(), g.fields.end(), field) != g.fields.end()) {
      return &g;
    }
  }
  return nullptr;
}

// The field a static text leads or follows; none when it labels no field.
std::optional<std::size_t> FieldOfText(const std::vector<ControlTemplate>& controls,
                                       const std::vector<Group>& groups, std::size_t text) {
  const ControlTemplate& t = controls[text];
  const int centre = CentreY(t);
  const bool leads = IsRightAligned(t);
  std::optional<std::size_t> best;
  int best_gap = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlTemplate& f = controls[i];
    if (!IsField(f)) {
      continue;
    }
    int gap = 0;
    if (leads) {
      const Group* group = GroupOf(groups, i);
      const Span band = group != nullptr ? group->band : LineOf(f);
      if (f.x < Right(t) || !band.Holds(centre)) {
        continue;
      }
      gap = f.x - Right(t);
    } else {
      if (Right(f) > t.x || !LineOf(f).Holds(centre)) {
        continue;
      }
      gap = t.x - Right(f);
    }
    if (!best || gap < best_gap) {
      best = i;
      best_gap = gap;
    }
  }
  return best;
}

// How far a text that leads or follows a field stands from it.
int Gap(const ControlTemplate& field, const ControlTemplate& text) {
  return IsRightAligned(text) ? field.x - Right(text) : text.x - Right(field);
}

// Whether a static text lies under a group's fields: in the group's band,
// over their column, on none of their lines.
bool UnderGroup(const std::vector<ControlTemplate>& controls, const Group& group,
                const ControlTemplate& t) {
  const int centre = CentreY(t);
  if (!group.band.Holds(centre)) {
    return false;
  }
  bool over_column = false;
  for (std::size_t field : group.fields) {
    const ControlTemplate& f = controls[field];
    if (LineOf(f).Holds(centre)) {
      return false;
    }
    over_column = over_column || (t.x < Right(f) && f.x < Right(t));
  }
  return over_column;
}

void Append(std::string& to, const std::string& part, const char* separator) {
  if (part.empty()) {
    return;
  }
  if (!to.empty()) {
    to += separator;
  }
  to += part;
}

}  // namespace

std::string WithoutAccessKeys(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;  // "&x" is x; "&&" is '&'
    } else if (text[i] == '&') {
      continue;
    }
    out += text[i];
  }
  return out;
}

std::vector<AccessibleText> AccessibleTexts(const DialogTemplate& dialog) {
  const std::vector<ControlTemplate>& controls = dialog.controls;
  std::vector<AccessibleText> result(controls.size());
  const std::vector<Group> groups = GroupsOf(controls);
  std::vector<std::optional<std::size_t>> leading(controls.size());
  std::vector<std::optional<std::size_t>> following(controls.size());
  std::vector<std::vector<std::size_t>> under(controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!IsText(controls[i])) {
      continue;
    }
    if (const std::optional<std::size_t> field = FieldOfText(controls, groups, i)) {
      // A leading text leads its field's whole group.
      const Group* group = IsRightAligned(controls[i]) ? GroupOf(groups, *field) : nullptr;
      const std::vector<std::size_t> fields =
          group != nullptr ? group->fields : std::vector<std::size_t>{*field};
      for (std::size_t f : fields) {
        auto& slot = IsRightAligned(controls[i]) ? leading[f] : following[f];
        if (!slot || Gap(controls[f], controls[i]) < Gap(controls[f], controls[*slot])) {
          slot = i;
        }
      }
      continue;
    }
    for (const Group& g : groups) {
      if (UnderGroup(controls, g, controls[i])) {
        under[g.fields.front()].push_back(i);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!IsField(controls[i])) {
      continue;
    }
    AccessibleText& text = result[i];
    for (const auto& label : {leading[i], following[i]}) {
      if (label) {
        Append(text.name, Spoken(controls[*label]), " ");
        text.labels.push_back(static_cast<int>(*label));
      }
    }
    for (std::size_t label : under[i]) {
      text.labels.push_back(static_cast<int>(label));
    }
  }
  for (const Group& g : groups) {
    for (std::size_t field : g.fields) {
      Append(result[g.button].description, result[field].name, ", ");
    }
  }
  return result;
}

}  // namespace platform
