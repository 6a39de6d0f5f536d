// UTF-16LE profile files, converted to and from code page 932 with iconv one
// character at a time, so that each character's place in the file is known.
#include "profile_utf16.h"

#include <iconv.h>

#include <array>
#include <stdexcept>

#include "text/cp932.h"

namespace platform::profile_detail {

namespace {

constexpr std::size_t kBomSize = 2;

// One conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
      throw std::runtime_error("no code page 932 conversion");
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { ::iconv_close(cd_); }

  // The converted bytes of one character, or false when it has none.
  bool Convert(std::string_view in, std::string& out) {
    std::array<char, 16> buffer{};
    char* in_ptr = const_cast<char*>(in.data());  // iconv does not write it
    std::size_t in_left = in.size();
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0) {
      return false;
    }
    out.append(buffer.data(), buffer.size() - out_left);
    return true;
  }

 private:
  iconv_t cd_;
};

unsigned Unit(std::string_view bytes, std::size_t pos) {
  return static_cast<unsigned char>(bytes[pos]) |
         (static_cast<unsigned>(static_cast<unsigned char>(bytes[pos + 1])) << 8U);
}

}  // namespace

bool IsUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE"); }

Utf16Text::Utf16Text(std::string_view bytes) {
  Converter to_cp932("CP932", "UTF-16LE");
  // An odd last byte is no character; edits at the end go before it.
  const std::size_t end = kBomSize + ((bytes.size() - kBomSize) & ~std::size_t{1});
  text_.reserve((end - kBomSize) / 2);
  offsets_.reserve((end - kBomSize) / 2 + 1);
  for (std::size_t pos = kBomSize; pos < end;) {
    const unsigned unit = Unit(bytes, pos);
    std::size_t length = 2;
    if (unit >= 0xD800 && unit < 0xDC00 && pos + 4 <= end) {
      const unsigned low = Unit(bytes, pos + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        length = 4;
      }
    }
    if (unit < 0x80) {
      text_ += static_cast<char>(unit);
    } else if (length == 4) {
      text_ += "??";  // code page 932 has nothing beyond the first plane
    } else {
      std::string converted;
      // A close stand-in (e for é) where the conversion knows one that is a
      // single character, as the platform's best fit gives it.
      if (to_cp932.Convert(bytes.substr(pos, length), converted) && !converted.empty() &&
          converted.size() == text::Cp932CharLength(converted, 0)) {
        text_ += converted;
      } else {
        text_ += '?';
      }
    }
    offsets_.resize(text_.size(), pos);
    pos += length;
  }
  offsets_.push_back(end);
}

std::vector<Splice> Utf16Text::ToBytes(const std::vector<Splice>& splices) const {
  std::vector<Splice> mapped;
  mapped.reserve(splices.size());
  for (const Splice& splice : splices) {
    mapped.push_back({offsets_[splice.begin], offsets_[splice.end], Cp932ToUtf16(splice.text)});
  }
  return mapped;
}

std::string Cp932ToUtf16(std::string_view text) {
  Converter to_utf16("UTF-16LE", "CP932");
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = text::Cp932CharLength(text, pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      out += '\0';
    } else if (!to_utf16.Convert(text.substr(pos, length), out)) {
      out += "?";
      out += '\0';
    }
    pos += length;
  }
  return out;
}

}  // namespace platform::profile_detail
