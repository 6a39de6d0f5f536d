// Code page 932 <-> UTF-8 through glibc's iconv, never failing: what the
// converter cannot take is replaced and skipped, and conversion goes on.
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp932.h"
#include "text/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// An iconv descriptor for the length of a conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (ok()) {
      iconv_close(cd_);
    }
  }
  [[nodiscard]] bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `in` as it can onto `out`; returns the bytes of `in`
  // consumed. Stops at the first byte sequence the converter refuses.
  std::size_t Convert(std::string_view in, std::string& out) {
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, sizeof buffer - dst_left);
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        break;
      }
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return in.size() - src_left;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  Converter converter("UTF-8", "CP932");
  while (!cp932.empty()) {
    const std::size_t done = converter.ok() ? converter.Convert(cp932, out) : 0;
    cp932.remove_prefix(done);
    if (cp932.empty()) {
      break;
    }
    // Refused (or no converter): ASCII passes, anything else is replaced,
    // a whole double-byte pair at once.
    const auto byte = static_cast<unsigned char>(cp932[0]);
    std::size_t skip = 1;
    if (byte < 0x80 && !converter.ok()) {
      out += static_cast<char>(byte);
    } else {
      if (text::IsCp932LeadByte(byte) && cp932.size() > 1 &&
          text::IsCp932TrailByte(static_cast<unsigned char>(cp932[1]))) {
        skip = 2;
      }
      out += kReplacementUtf8;
    }
    cp932.remove_prefix(skip);
  }
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  Converter converter("CP932", "UTF-8");
  while (!utf8.empty()) {
    const std::size_t done = converter.ok() ? converter.Convert(utf8, out) : 0;
    utf8.remove_prefix(done);
    if (utf8.empty()) {
      break;
    }
    if (static_cast<unsigned char>(utf8[0]) < 0x80 && !converter.ok()) {
      out += utf8[0];
      utf8.remove_prefix(1);
      continue;
    }
    // A sequence the converter refused: malformed, or a character the code
    // page lacks (then it is whole and counts once).
    out += '?';
    utf8.remove_prefix(text::Utf8MaximalSubpart(utf8));
  }
  return out;
}

}  // namespace platform
