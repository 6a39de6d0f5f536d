/*
 * Builds the CString operations on a std::string, s_. Counts and positions come in as int: Index
 * turns a negative one into 0, and the slicing methods cut one beyond the end back, so
 * out-of-range input gives shorter or empty text and not an exception.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/resources.h"

namespace platform {

namespace {

std::size_t Index(int value) { return static_cast<std::size_t>(std::max(value, 0)); }

}  // namespace

CString CString::Left(int count) const { return CString(s_.substr(0, Index(count))); }

CString CString::Mid(int first) const {
  const std::size_t at = std::min(Index(first), s_.size());
  return CString(s_.substr(at));
}

CString CString::Mid(int first, int count) const {
  const std::size_t at = std::min(Index(first), s_.size());
  return CString(s_.substr(at, Index(count)));
}

CString CString::Right(int count) const {
  const std::size_t n = std::min(Index(count), s_.size());
  return CString(s_.substr(s_.size() - n));
}

int CString::Find(char ch, int start) const {
  const std::size_t at = s_.find(ch, Index(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(std::string_view sub, int start) const {
  const std::size_t at = s_.find(sub, Index(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The arguments are read twice, and a va_list can't be reused after the first pass, hence the
  // copy. The first pass only measures: "%d" with 12345 gives 5, so 6 bytes are allocated for the
  // NUL and then cut to 5. s_ is replaced last, so an argument may point into it.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    s_.clear();
    return;
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.resize(static_cast<std::size_t>(length));
  s_ = std::move(text);
}

BOOL CString::LoadString(UINT id) {
  const std::string* text = Resources().FindString(id);
  s_ = text != nullptr ? *text : std::string();
  return s_.empty() ? FALSE : TRUE;
}

}  // namespace platform
