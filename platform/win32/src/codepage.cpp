/*
 * Converts text by way of UTF-16: each step asks the platform for the length first, then fills a
 * string of exactly that size. Going between code page 932 and UTF-8 is two such steps in a row.
 */
#include "platform/codepage.h"

#include "codepage_wide.h"
#include "windows_api.h"

namespace platform {

namespace {

constexpr UINT kCp932 = 932;

}  // namespace

std::wstring ToWide(unsigned code_page, std::string_view text) {
  if (text.empty()) {
    // The platform treats a source size of 0 as an error, so empty text never reaches it.
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  // A failed length query gives 0 and so an empty result. The size is passed explicitly, so no
  // terminating NUL is counted.
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    ::MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  }
  return wide;
}

std::string FromWide(unsigned code_page, std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(code_page, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  }
  return text;
}

std::wstring Cp932ToWide(std::string_view cp932) { return ToWide(kCp932, cp932); }

std::string WideToCp932(std::wstring_view wide) { return FromWide(kCp932, wide); }

std::string Cp932ToUtf8(std::string_view cp932) { return FromWide(CP_UTF8, Cp932ToWide(cp932)); }

std::string Utf8ToCp932(std::string_view utf8) { return WideToCp932(ToWide(CP_UTF8, utf8)); }

}  // namespace platform
