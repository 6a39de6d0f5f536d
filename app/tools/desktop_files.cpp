// Writes the desktop entry or the AppStream metadata from its template, with
// the version strings of the program's own resources.
// Usage: desktop_files <template> <output> <installed executable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codepage.h"
#include "ui/version.h"

namespace {

// A value as the output's syntax needs it.
std::string Escape(std::string_view value, bool xml) {
  std::string out;
  for (const char c : value) {
    if (xml && c == '&') {
      out += "&amp;";
    } else if (xml && c == '<') {
      out += "&lt;";
    } else if (xml && c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The Exec key's program: quoted, with the characters the desktop entry
// format reserves escaped.
std::string ExecArgument(std::string_view path) {
  std::string out = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      // A backslash inside the quotes, itself written twice by the desktop
      // entry's string syntax.
      out += "\\\\";
    }
    out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  out += '"';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <template> <output> <installed executable>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const bool xml = std::string_view(argv[2]).ends_with(".xml");
  const std::pair<std::string_view, std::string> values[] = {
      {"@VELLUMBRIX_VERSION@", Escape(ui::kVersion, xml)},
      {"@VELLUMBRIX_COMMENTS@", Escape(platform::Cp932ToUtf8(ui::kComments), xml)},
      {"@VELLUMBRIX_FILE_DESCRIPTION@", Escape(ui::kFileDescription, xml)},
      {"@VELLUMBRIX_PRODUCT_NAME@", Escape(ui::kProductName, xml)},
      {"@VELLUMBRIX_COPYRIGHT@", Escape(ui::kLegalCopyright, xml)},
      {"@VELLUMBRIX_INSTALLED_EXE@", ExecArgument(argv[3])},
  };
  for (const auto& [key, value] : values) {
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  return out ? 0 : 1;
}
