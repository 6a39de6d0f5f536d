// Message boxes as real QMessageBoxes: the buttons, icon, default button
// and Escape button that a message box type asks for.
#pragma once

#include <string_view>

#include "platform/types.h"

class QWidget;

namespace platform::qt::detail {

// Shows a message box over `owner` (none when nullptr) until the user
// answers; returns the identifier of the button chosen.
int ExecMessageBox(QWidget* owner, std::string_view text, std::string_view caption, UINT type);

}  // namespace platform::qt::detail
