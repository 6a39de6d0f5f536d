// CString: the framework's 8-bit string, holding code page 932 bytes. Lengths
// and positions count bytes, so a double-byte character counts two (as the
// 8-bit framework counted them).
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <utility>

#include "platform/types.h"

namespace platform {

class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text != nullptr ? text : "") {}  // NOLINT: implicit by design
  CString(std::string_view text) : s_(text) {}                    // NOLINT: implicit by design
  CString(std::string text) : s_(std::move(text)) {}              // NOLINT: implicit by design

  // Length in bytes.
  [[nodiscard]] int GetLength() const { return static_cast<int>(s_.size()); }
  [[nodiscard]] bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }

  // The first `count` bytes (all of them when count exceeds the length, none
  // when it is negative). May cut a double-byte character in half, as the
  // 8-bit original did.
  [[nodiscard]] CString Left(int count) const;
  // The bytes from `first` to the end, or `count` bytes from `first`.
  [[nodiscard]] CString Mid(int first) const;
  [[nodiscard]] CString Mid(int first, int count) const;
  // The last `count` bytes.
  [[nodiscard]] CString Right(int count) const;
  // The byte at `index` (0 <= index < GetLength()).
  [[nodiscard]] char GetAt(int index) const { return s_.at(static_cast<std::size_t>(index)); }
  // Byte position of the first `ch` or `sub` from `start`, -1 when absent.
  [[nodiscard]] int Find(char ch, int start = 0) const;
  [[nodiscard]] int Find(std::string_view sub, int start = 0) const;

  // printf-style formatting into this string, replacing its contents.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Loads string `id` from the installed resources' string table. Returns
  // TRUE when the string exists and is not empty; otherwise the string is
  // left empty and the result is FALSE.
  BOOL LoadString(UINT id);

  CString& operator=(std::string_view text) {
    s_ = text;
    return *this;
  }
  CString& operator=(std::string text) {
    s_ = std::move(text);
    return *this;
  }
  CString& operator=(const char* text) {
    s_ = text != nullptr ? text : "";
    return *this;
  }
  CString& operator+=(std::string_view text) {
    s_ += text;
    return *this;
  }
  CString& operator+=(char ch) {
    s_ += ch;
    return *this;
  }
  friend CString operator+(CString a, std::string_view b) { return a += b; }

  // The bytes, NUL-terminated (valid until the string changes).
  [[nodiscard]] const char* GetString() const { return s_.c_str(); }
  [[nodiscard]] const std::string& str() const { return s_; }
  operator std::string_view() const { return s_; }  // NOLINT: implicit by design
  explicit operator std::string() const { return s_; }

  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, std::string_view b) { return a.s_ == b; }
  friend bool operator==(const CString& a, const std::string& b) { return a.s_ == b; }
  friend bool operator==(const CString& a, const char* b) {
    return a.s_ == std::string_view(b != nullptr ? b : "");
  }
  // Byte-wise ordering, as strcmp orders.
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.s_.compare(b.s_) <=> 0;
  }
  friend std::strong_ordering operator<=>(const CString& a, std::string_view b) {
    return std::string_view(a.s_).compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const CString& a, const std::string& b) {
    return a.s_.compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const CString& a, const char* b) {
    return std::string_view(a.s_).compare(b != nullptr ? b : "") <=> 0;
  }

 private:
  std::string s_;
};

}  // namespace platform
