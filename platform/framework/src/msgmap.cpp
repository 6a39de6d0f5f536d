/*
 * Looks up handlers in static tables, from the most derived class's map down to the base maps, and
 * runs the one found for a command. A table ends at the first entry without a handler, so it needs
 * such an entry last; the first match wins, which lets a derived class override its base.
 */
#include "platform/msgmap.h"

namespace platform {

const MessageMap* CCmdTarget::GetThisMessageMap() {
  static constexpr MessageMapEntry kEntries[] = {MessageMapEntry{}};
  static constexpr MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, WORD code, WORD id) const {
  for (const MessageMap* map = GetMessageMap(); map != nullptr;
       map = map->base != nullptr ? map->base() : nullptr) {
    for (const MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
      if (entry->message != message) {
        continue;
      }
      if (message == WM_COMMAND && (entry->code != code || entry->id != id)) {
        continue;
      }
      return entry;
    }
  }
  return nullptr;
}

// TRUE means that a handler was found, whatever it returned.
BOOL CCmdTarget::OnCmdMsg(WORD id, WORD code, LPARAM control) {
  const MessageMapEntry* entry = FindMessageEntry(WM_COMMAND, code, id);
  if (entry == nullptr) {
    return FALSE;
  }
  entry->handler(*this, MAKEWPARAM(id, code), control);
  return TRUE;
}

}  // namespace platform
