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

// The Exec key's program, escaped in the entry format's two layers. The
// argument is quoted, and inside the quotes `"`, `` ` ``, `$` and `\` take a
// backslash; `%` is doubled, since a launcher expands field codes even
// inside quotes. Then the key's string syntax writes each backslash twice
// and a newline, tab or carriage return as `\n`, `\t`, `\r`.
// GLib's launcher looks for the program named by the Exec line before it
// expands the field codes, so it would look for the doubled `%%` and refuse
// the entry; a path with a `%` is therefore run by sh(1), which the launcher
// finds, and which gets the path, its `%` restored, as its $0 (env(1) would
// take a path holding `=` for a variable).
std::string ExecArgument(std::string_view path) {
  std::string quoted =
      path.find('%') == std::string_view::npos ? "\"" : R"(sh -c "exec \"\$0\"" ")";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
    } else if (c == '%') {
      quoted += '%';
    }
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (const char c : quoted) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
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
      {"@VELLUMBRIX_PRODUCT_NAME@", Escape(ui::kProductName, xml)},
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
