// What a ModelState holds.
#pragma once

#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/types.h"

namespace platform {
class Desktop;
class MemoryDesktop;
class ModalHost;
class ResourceSet;
class ViewObserver;
}  // namespace platform

namespace platform::detail {

struct ModelData {
  // Every top-level window, owning its controls.
  std::vector<std::unique_ptr<Window>> dialogs;
  // Every window that exists, controls included.
  std::unordered_set<const Window*> live;
  // Dialogs in the order they were last shown, most recent at the back.
  std::vector<HWND> activation;
  // The observers in the order they were added.
  std::vector<ViewObserver*> observers;
  ModalHost* host = nullptr;
  Desktop* desktop = nullptr;  // nullptr: memory_desktop
  // Made on first use (a shared_ptr, so that this header needs no more of it).
  std::shared_ptr<MemoryDesktop> memory_desktop;
  std::shared_ptr<const ResourceSet> resources;
  // Every icon LoadIcon has handed out, kept alive as long as the state.
  std::set<std::shared_ptr<const Icon>> icons;
};

}  // namespace platform::detail
