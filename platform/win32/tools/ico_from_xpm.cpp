// A build tool for the host: writes an icon file (.ico) with one image of up
// to 256 colours (8 bits per pixel) from an XPM picture, for the Windows
// resource compiler. XPM colours are "#RRGGBB" or "None" (transparent).
// Usage: ico_from_xpm <in.xpm> <out.ico>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The C strings of an XPM file, in order.
std::vector<std::string> QuotedStrings(const std::string& text) {
  std::vector<std::string> strings;
  bool in_comment = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (in_comment) {
      if (text.compare(at, 2, "*/") == 0) {
        in_comment = false;
        ++at;
      }
    } else if (text.compare(at, 2, "/*") == 0) {
      in_comment = true;
      ++at;
    } else if (text[at] == '"') {
      const std::size_t end = text.find('"', at + 1);
      if (end == std::string::npos) {
        break;
      }
      strings.push_back(text.substr(at + 1, end - at - 1));
      at = end;
    }
  }
  return strings;
}

// Little-endian, as icon files need on any host: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
  out.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFU);
  Put16(out, value >> 16U);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ico_from_xpm <in.xpm> <out.ico>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> strings = QuotedStrings(text);
  if (strings.empty()) {
    std::cerr << "ico_from_xpm: no XPM in " << argv[1] << "\n";
    return 1;
  }
  int width = 0;
  int height = 0;
  int colours = 0;
  int key_length = 0;
  // Extraction that fails leaves the remaining numbers at zero or less, which the range check
  // below rejects.
  std::istringstream header(strings[0]);
  header >> width >> height >> colours >> key_length;
  // At most 255 colours, because index 0 is reserved and a pixel's index must fit in one byte. The
  // strings must cover the header, one line per colour and one per pixel row.
  if (width <= 0 || width > 256 || height <= 0 || height > 256 || colours <= 0 || colours > 255 ||
      key_length <= 0 ||
      strings.size() < 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height)) {
    std::cerr << "ico_from_xpm: unsupported XPM header \"" << strings[0] << "\"\n";
    return 1;
  }
  // Palette index 0 is black for transparent pixels; the XPM's colours follow.
  std::vector<std::uint32_t> palette{0};
  std::map<std::string, int> index_of;
  const auto keys = static_cast<std::size_t>(key_length);
  for (int i = 0; i < colours; ++i) {
    const std::string& line = strings[1 + static_cast<std::size_t>(i)];
    const std::string key = line.substr(0, keys);
    // The search starts after the key, since a key may itself contain '#'.
    const std::size_t hash = line.find('#', keys);
    if (hash == std::string::npos) {
      // The -1 marks transparency and adds no palette entry, so the indices of the real colours
      // stay consecutive.
      index_of[key] = -1;  // None
      continue;
    }
    index_of[key] = static_cast<int>(palette.size());
    palette.push_back(
        static_cast<std::uint32_t>(std::stoul(line.substr(hash + 1, 6), nullptr, 16)));
  }
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  // Bitmap rows are padded to 4 bytes: 18 pixels take 20 bytes here, and a mask row of 48 one-bit
  // pixels takes 8.
  const std::size_t pixel_row = (w + 3) / 4 * 4;
  const std::size_t mask_row = (w + 31) / 32 * 4;
  std::vector<std::uint8_t> pixels(pixel_row * h, 0);
  std::vector<std::uint8_t> mask(mask_row * h, 0);
  for (std::size_t y = 0; y < h; ++y) {
    const std::string& row = strings[1 + static_cast<std::size_t>(colours) + y];
    // Bitmap rows are stored from the bottom up: with h = 32, picture row 0 goes to row 31.
    const std::size_t bottom_up = h - 1 - y;
    for (std::size_t x = 0; x < w; ++x) {
      const auto it = index_of.find(row.substr(x * keys, keys));
      const int index = it != index_of.end() ? it->second : -1;
      // A key missing from the table also counts as transparent. The leftmost pixel is the highest
      // bit, so x = 10 sets 0x20 in byte 1. The colour pixel stays 0, black, so that the
      // background shows through unaltered.
      if (index < 0) {
        mask[bottom_up * mask_row + x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
      } else {
        pixels[bottom_up * pixel_row + x] = static_cast<std::uint8_t>(index);
      }
    }
  }
  // The header announces 256 entries, and readers find the pixels by skipping that many.
  palette.resize(256, 0);

  std::vector<std::uint8_t> image;
  Put32(image, 40);  // BITMAPINFOHEADER
  Put32(image, static_cast<std::uint32_t>(width));
  Put32(image, static_cast<std::uint32_t>(height * 2));  // the pixels and the mask
  Put16(image, 1);
  Put16(image, 8);
  Put32(image, 0);  // BI_RGB
  Put32(image, static_cast<std::uint32_t>(pixels.size() + mask.size()));
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, 256);
  Put32(image, 0);
  for (const std::uint32_t rgb : palette) {
    image.push_back(static_cast<std::uint8_t>(rgb & 0xFFU));  // blue, green, red, 0
    image.push_back(static_cast<std::uint8_t>((rgb >> 8U) & 0xFFU));
    image.push_back(static_cast<std::uint8_t>((rgb >> 16U) & 0xFFU));
    image.push_back(0);
  }
  image.insert(image.end(), pixels.begin(), pixels.end());
  image.insert(image.end(), mask.begin(), mask.end());

  std::vector<std::uint8_t> file;
  Put16(file, 0);  // ICONDIR
  Put16(file, 1);
  Put16(file, 1);
  // The size field is a single byte, in which 0 stands for 256.
  file.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));  // ICONDIRENTRY
  file.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
  file.push_back(0);  // 256 colours
  file.push_back(0);
  Put16(file, 1);
  Put16(file, 8);
  Put32(file, static_cast<std::uint32_t>(image.size()));
  // The image's offset in the file: the 6-byte directory header plus one 16-byte entry.
  Put32(file, 6 + 16);
  file.insert(file.end(), image.begin(), image.end());

  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
