// The desktop the model asks for the clipboard, the beep and the width of a
// text in a field: the desktop's clipboard through Qt (its text in code page
// 932), QApplication::beep, and the field's own font metrics.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/observer.h"

namespace platform::qt::detail {

class ViewCore;

class QtDesktop final : public Desktop {
 public:
  // `core` finds the field of a control.
  explicit QtDesktop(const ViewCore& core) : core_(core) {}

  std::optional<std::string> ClipboardText() override;
  void SetClipboardText(std::string_view text) override;
  void Beep(UINT type) override;
  // By the field's font and width; a control without a field on the screen
  // goes by the model's fixed rule (MemoryDesktop).
  bool TextFits(HWND control, std::string_view text) override;

 private:
  const ViewCore& core_;
};

}  // namespace platform::qt::detail
