// The context menu of an edit or a combo box's field on the screen: a QMenu
// of the model's entries (EditMenu) with their enabling. It only shows them:
// the choice, or the access key pressed, goes back to the caller for the
// model to act on.
#pragma once

#include <QPoint>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

class QFont;
class QWidget;

namespace platform::qt::detail {

// What the user did with the menu: chose the entry with `command`, pressed
// access key `key`, or (both 0) closed it.
struct EditMenuChoice {
  UINT command = 0;
  char key = 0;
};

// Shows `entries` at `global` as a popup of `window` until the user chooses
// or closes it.
EditMenuChoice RunEditMenu(const std::vector<MenuItem>& entries, const QFont& font, QWidget* window,
                           QPoint global);

}  // namespace platform::qt::detail
