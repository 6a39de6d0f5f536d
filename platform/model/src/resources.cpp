/*
 * Serves the current state's resources and hands out icons from them as raw handles that the state
 * keeps valid.
 */
#include "platform/resources.h"

#include <memory>
#include <utility>

#include "model_data.h"
#include "platform/model_state.h"

namespace platform {

void InstallResources(std::shared_ptr<const ResourceSet> resources) {
  ModelState* state = ModelState::Current();
  if (state == nullptr && resources == nullptr) {
    return;
  }
  ModelState::Require().resources = std::move(resources);
}

const ResourceSet& Resources() {
  // Static, so that the reference returned without installed resources stays valid.
  static const ResourceSet kNone;
  ModelState* state = ModelState::Current();
  return state != nullptr && state->Data().resources ? *state->Data().resources : kNone;
}

HICON LoadIcon(UINT id) {
  std::shared_ptr<const Icon> icon = Resources().FindIcon(id);
  if (!icon) {
    return nullptr;
  }
  // Taken before the move below, which empties `icon`.
  HICON handle = icon.get();
  ModelState::Require().icons.insert(std::move(icon));
  return handle;
}

}  // namespace platform
