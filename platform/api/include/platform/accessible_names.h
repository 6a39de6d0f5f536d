// What an accessibility reader is told of a dialog's controls, derived from
// the dialog's template alone, so that every window system gives the same:
// the name of each edit and combo box from the static texts of its row, the
// static texts that label it, and the description of a push button that
// stands before a row's fields.
//
// The rows are read off the template's layout:
// - A field (an edit, or a combo box's field, as tall as an edit) spans its
//   height; a push button just before fields whose heights it overlaps
//   binds them into one group, and its height joins theirs (a row band).
// - A right-aligned static text (WS_EX_RIGHT or SS_RIGHT) leads the field
//   after it: the nearest field to its right whose band holds the text's
//   vertical centre. Any other static text follows the field before it: the
//   nearest field to its left whose own height holds the centre.
// - A static text under a group's fields (in the group's band, over their
//   column, on no field's line) labels the group's first field.
// A field's name is its leading text, then its following text, with the
// access-key markers taken out. A group's push button is described by the
// names of its fields.
#pragma once

#include <string>
#include <vector>

#include "platform/resources.h"

namespace platform {

struct AccessibleText {
  std::string name;         // code page 932; empty: the control's own text names it
  std::string description;  // code page 932; empty when none
  // The static texts that label the control, as indices into the
  // template's controls: the leading text, the following one, then those
  // under its group.
  std::vector<int> labels;
};

// One entry per control of `dialog`, in template order.
std::vector<AccessibleText> AccessibleTexts(const DialogTemplate& dialog);

// `text` as a reader says it: the access-key markers of a control's text
// taken out ("&&" stays one '&').
std::string WithoutAccessKeys(const std::string& text);

}  // namespace platform
