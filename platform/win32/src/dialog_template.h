// A dialog template of ours as the platform's extended in-memory template
// (DLGTEMPLATEEX with its DLGITEMTEMPLATEEX items), texts in UTF-16 from
// code page 932.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace platform::detail {

// The template's words, DWORD-aligned where the format wants it; the dialog
// itself without WS_VISIBLE, so that it is created hidden.
std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& tmpl);

}  // namespace platform::detail
