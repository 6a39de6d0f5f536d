// Installing the resources, and icons: the executable's own icon resources
// (compiled from the same picture as the resource set's icon).
#include "platform/resources.h"

#include <memory>
#include <utility>

#include "platform/model_state.h"
#include "win32_data.h"
#include "windows_api.h"

namespace platform {

void InstallResources(std::shared_ptr<const ResourceSet> resources) {
  ModelState* state = ModelState::Current();
  if (state == nullptr && resources == nullptr) {
    return;
  }
  ModelState::Require().resources = std::move(resources);
}

const ResourceSet& Resources() {
  static const ResourceSet kNone;
  ModelState* state = ModelState::Current();
  return state != nullptr && state->Data().resources ? *state->Data().resources : kNone;
}

HICON LoadIcon(UINT id) {
  ModelState* state = ModelState::Current();
  if (state == nullptr) {
    return nullptr;
  }
  auto& icons = state->Data().icons;
  if (const auto it = icons.find(id); it != icons.end()) {
    return it->second;
  }
  // At the system's icon size, shared: the platform keeps it for the process.
  auto* icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                               IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  if (icon != nullptr) {
    icons.emplace(id, icon);
  }
  return icon;
}

}  // namespace platform
