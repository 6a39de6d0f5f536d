#include "platform/modal_host.h"

namespace platform {

// Never used as an object: it only says that the platform runs modal loops.
class ModalHost {};

ModalHost* GetModalHost() {
  static ModalHost platform;
  return &platform;
}

}  // namespace platform
