// The resources as data: an icon's pixels, and the resource set's lookups.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/resources.h"

namespace platform {

namespace {

// The colour of palette key `key`; nullptr when the palette has none.
const std::uint32_t* ColourOf(const Icon& icon, std::string_view key) {
  // Searches in palette order and stops at the first match, so of a key given twice the earlier
  // entry counts, as it does in Pixels().
  for (const auto& [name, colour] : icon.palette) {
    if (name == key) {
      return &colour;
    }
  }
  return nullptr;
}

}  // namespace

// Decodes the whole picture to find out. An empty result can only mean failure, because Pixels()
// requires a width and height of at least 1.
bool Icon::IsValid() const { return !Pixels().empty(); }

std::vector<std::uint32_t> Icon::Pixels() const {
  // Signs are checked before the casts to std::size_t below, where a negative number would turn
  // into a huge one.
  if (width <= 0 || height <= 0 || chars_per_pixel <= 0 ||
      rows.size() != static_cast<std::size_t>(height)) {
    return {};
  }
  const auto key_length = static_cast<std::size_t>(chars_per_pixel);
  // Each key's colour; of keys given twice the first counts, as for PixelAt.
  std::unordered_map<std::string_view, std::uint32_t> colours;
  // The map's keys are views into the palette's own strings, so the palette must stay unchanged
  // while the map is in use.
  colours.reserve(palette.size());
  for (const auto& [name, colour] : palette) {
    if (name.size() != key_length) {
      return {};
    }
    colours.emplace(name, colour);
  }
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * rows.size());
  std::string_view last_key;  // none yet: no key is empty
  std::uint32_t last_colour = 0;
  for (const std::string& row : rows) {
    // Lengths are in bytes: 16 pixels of 2 characters each need a row of exactly 32.
    if (row.size() != key_length * static_cast<std::size_t>(width)) {
      return {};
    }
    for (std::size_t at = 0; at < row.size(); at += key_length) {
      const std::string_view key = std::string_view(row).substr(at, key_length);
      // A picture is mostly runs of one colour: a key like the last one
      // takes its colour without a lookup.
      if (key != last_key) {
        const auto found = colours.find(key);
        if (found == colours.end()) {
          // One unknown key rejects the whole picture, where PixelAt gives 0 for that pixel alone.
          return {};
        }
        last_key = key;
        last_colour = found->second;
      }
      pixels.push_back(last_colour);
    }
  }
  return pixels;
}

std::uint32_t Icon::PixelAt(int x, int y) const {
  // Checks only what this one pixel needs, so an icon that Pixels() rejects can still give colours
  // here. A result of 0 may also be a palette colour.
  if (x < 0 || y < 0 || x >= width || y >= height || chars_per_pixel <= 0 ||
      static_cast<std::size_t>(y) >= rows.size()) {
    return 0;
  }
  const auto key_length = static_cast<std::size_t>(chars_per_pixel);
  const std::string& row = rows[static_cast<std::size_t>(y)];
  const std::size_t at = static_cast<std::size_t>(x) * key_length;
  // With 2 characters per pixel, x = 3 starts at byte 6 and needs a row of at least 8 bytes.
  if (at + key_length > row.size()) {
    return 0;
  }
  const std::uint32_t* colour = ColourOf(*this, std::string_view(row).substr(at, key_length));
  return colour != nullptr ? *colour : 0;
}

void ResourceSet::AddDialog(DialogTemplate dialog) {
  // Read before the move gives the template away. A dialog added later under the same id replaces
  // the earlier one.
  const UINT id = dialog.id;
  dialogs_.insert_or_assign(id, std::move(dialog));
}

void ResourceSet::AddDialogInit(UINT dialog_id, std::vector<DialogInitEntry> entries) {
  inits_.insert_or_assign(dialog_id, std::move(entries));
}

void ResourceSet::AddString(UINT id, std::string text) {
  strings_.insert_or_assign(id, std::move(text));
}

void ResourceSet::AddIcon(Icon icon) {
  const UINT id = icon.id;
  // Held by shared pointer, so an icon already handed out by FindIcon outlives its replacement
  // here.
  icons_.insert_or_assign(id, std::make_shared<const Icon>(std::move(icon)));
}

const DialogTemplate* ResourceSet::FindDialog(UINT id) const {
  const auto it = dialogs_.find(id);
  // Points at the set's own entry, so the caller must not keep it beyond the set's lifetime.
  return it != dialogs_.end() ? &it->second : nullptr;
}

const std::vector<DialogInitEntry>* ResourceSet::FindDialogInit(UINT dialog_id) const {
  const auto it = inits_.find(dialog_id);
  return it != inits_.end() ? &it->second : nullptr;
}

const std::string* ResourceSet::FindString(UINT id) const {
  const auto it = strings_.find(id);
  return it != strings_.end() ? &it->second : nullptr;
}

std::shared_ptr<const Icon> ResourceSet::FindIcon(UINT id) const {
  const auto it = icons_.find(id);
  return it != icons_.end() ? it->second : nullptr;
}

}  // namespace platform
