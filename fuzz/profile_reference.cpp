// The private-profile format written out from its rules, as the profile
// fuzz target's reference.
#include "profile_reference.h"

#include <cstddef>
#include <utility>

#include "text/ascii.h"
#include "text/cp932.h"

namespace profile_reference {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The byte offset of the first single-byte character `c`, or npos.
std::size_t FindChar(std::string_view text, char c) {
  // Walking whole characters keeps a byte that looks like `c` but is the second half of a
  // double-byte character from matching: in the bytes 83 5D 5D, a search for ']' (5D) gives offset
  // 2, not 1.
  std::size_t offset = 0;
  for (const std::string_view ch : Characters(text)) {
    if (ch.size() == 1 && ch[0] == c) {
      return offset;
    }
    offset += ch.size();
  }
  return std::string_view::npos;
}

// Names are equal character by character, single-byte ASCII letters without
// regard to case, double-byte characters exactly.
bool SameName(std::string_view a, std::string_view b) {
  const std::vector<std::string_view> x = Characters(a);
  const std::vector<std::string_view> y = Characters(b);
  if (x.size() != y.size()) {
    return false;
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Sizes must agree before the fold below, which looks at first bytes only: a lead byte alone
    // at the end of one name must not equal a whole double-byte character that starts with it.
    if (x[i].size() != y[i].size()) {
      return false;
    }
    if (x[i].size() == 1 ? text::FoldAscii(x[i][0]) != text::FoldAscii(y[i][0]) : x[i] != y[i]) {
      return false;
    }
  }
  return true;
}

Line Classify(std::string body, std::string eol) {
  Line line;
  line.body = std::move(body);
  line.eol = std::move(eol);
  // `content` views line.body, so it is taken only after the move. The body keeps its leading
  // blanks, which are skipped here just to find the kind of the line.
  std::string_view content = line.body;
  while (!content.empty() && IsBlank(content.front())) {
    content.remove_prefix(1);
  }
  if (content.empty()) {
    return line;
  }
  if (content.front() == '[') {
    // `close` counts from after the '[', so it is also the length of the name. Without a ']' the
    // line falls through and counts as a key: "[abc=1" is the key "[abc" with the value "1".
    const std::size_t close = FindChar(content.substr(1), ']');
    if (close != std::string_view::npos) {
      line.kind = Kind::kHeader;
      line.name = TrimBlanks(content.substr(1, close));
      return line;
    }
  }
  line.kind = Kind::kKey;
  const std::size_t equals = FindChar(content, '=');
  line.has_equals = equals != std::string_view::npos;
  // With no '=' the offset is npos and substr takes the whole line, so "abc" is a key named "abc"
  // with an empty value and has_equals false.
  line.name = TrimBlanks(content.substr(0, equals));
  if (line.has_equals) {
    line.value = TrimBlanks(content.substr(equals + 1));
  }
  return line;
}

// Undoes Parse: bodies and line ends are kept raw, so lines that were not edited come back byte
// for byte.
std::string Join(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) {
    text += line.body;
    text += line.eol;
  }
  return text;
}

// [header, end) of the first section named `section`; nullopt when none.
struct Range {
  std::size_t header;
  // Index of the next header of any name, or the number of lines.
  std::size_t end;
};

std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
  std::size_t end = header + 1;
  while (end < lines.size() && lines[end].kind != Kind::kHeader) {
    ++end;
  }
  return end;
}

// Later sections of the same name are invisible to reads and to key edits; only the removal of a
// whole section in Expected reaches them.
std::optional<Range> FirstSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Kind::kHeader && SameName(lines[i].name, section)) {
      return Range{i, SectionEnd(lines, i)};
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FirstKey(const std::vector<Line>& lines, const Range& range,
                                    std::string_view key) {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (lines[i].kind == Kind::kKey && SameName(lines[i].name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string_view> Characters(std::string_view text) {
  // The views point into `text`, so the caller must keep it alive while using them.
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = text::Cp932CharLength(text, i);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view Unquote(std::string_view value) {
  // The size test keeps a lone quote from being taken as both ends. One pair goes at most: ""a""
  // becomes "a" with its quotes.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<Line> Parse(std::string_view text) {
  std::vector<Line> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') {
      ++j;
    }
    std::size_t eol = 0;
    if (j < text.size()) {
      // CR LF counts as one end, any other CR or LF as its own: "a\r\r\nb" gives "a", an empty
      // line ending in CR LF, and "b" with no end. A text that finishes with a line end gets no
      // extra empty line.
      eol = text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n' ? 2 : 1;
    }
    lines.push_back(Classify(std::string(text.substr(i, j - i)), std::string(text.substr(j, eol))));
    i = j + eol;
  }
  return lines;
}

std::optional<std::string> RefValue(const std::optional<std::string>& text,
                                    std::string_view section, std::string_view key) {
  if (!text) {
    return std::nullopt;
  }
  const std::vector<Line> lines = Parse(*text);
  const std::optional<Range> range = FirstSection(lines, TrimBlanks(section));
  if (!range) {
    return std::nullopt;
  }
  const std::optional<std::size_t> at = FirstKey(lines, *range, TrimBlanks(key));
  if (!at) {
    return std::nullopt;
  }
  // A key without a value gives an empty string, not nullopt, so the caller can tell it from a
  // missing key.
  return std::string(Unquote(lines[*at].value));
}

std::int32_t RefInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || (value[i] >= 0x09 && value[i] <= 0x0D))) {
    ++i;
  }
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
    negative = value[i] == '-';
    ++i;
  }
  constexpr std::uint64_t kModulus = std::uint64_t{1} << 32;
  std::uint64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    // Reducing at each digit keeps n below 2^32, so the product fits 64 bits however many digits
    // follow. "4294967295" ends as 2^32 - 1, which the final casts turn into -1.
    n = (n * 10 + static_cast<std::uint64_t>(value[i] - '0')) % kModulus;
  }
  if (negative) {
    // The outer modulo is for "-0", where 2^32 - 0 would otherwise lie outside the range.
    n = (kModulus - n) % kModulus;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
}

std::string Cut(std::string_view text, std::size_t size) {
  std::string out;
  for (const std::string_view ch : Characters(text)) {
    // Size 0 is tested first because size - 1 would wrap to a huge number. With size 4, "ab" and a
    // double-byte character give "ab", since 2 + 2 exceeds 3; nothing after the first misfit is
    // tried.
    if (size == 0 || out.size() + ch.size() > size - 1) {
      break;
    }
    out += ch;
  }
  return out;
}

bool ArgumentsBreakLines(std::string_view section, const std::optional<std::string>& key,
                         const std::optional<std::string>& value) {
  const auto has_break = [](std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
  };
  // A name that ends, trimmed, in a lead byte alone: the ']' or '=' written
  // after it would be its second byte.
  const auto half_character_at_end = [](std::string_view name) {
    const std::vector<std::string_view> chars = Characters(TrimBlanks(name));
    return !chars.empty() && chars.back().size() == 1 &&
           text::IsCp932LeadByte(static_cast<unsigned char>(chars.back()[0]));
  };
  if (has_break(section) || FindChar(section, ']') != std::string_view::npos ||
      half_character_at_end(section)) {
    return true;
  }
  if (!key) {
    return false;
  }
  // A key starting with '[' could turn its line into a header: "[a" with the value "b]" would be
  // written as "[a=b]".
  const std::string_view name = TrimBlanks(*key);
  return has_break(*key) || FindChar(*key, '=') != std::string_view::npos ||
         half_character_at_end(*key) || (!name.empty() && name.front() == '[') ||
         (value && has_break(*value));
}

std::vector<std::string> Expected(const std::optional<std::string>& before,
                                  std::string_view section_arg,
                                  const std::optional<std::string>& key_arg,
                                  const std::optional<std::string>& value) {
  const std::string text = before.value_or("");
  std::vector<Line> lines = Parse(text);
  const std::string_view section = TrimBlanks(section_arg);
  if (!key_arg) {  // every section of the name goes
    std::vector<Line> kept;
    for (std::size_t i = 0; i < lines.size();) {
      if (lines[i].kind == Kind::kHeader && SameName(lines[i].name, section)) {
        // Lands on the next header, which the loop tests again, so neighbouring sections of the
        // same name both go.
        i = SectionEnd(lines, i);
      } else {
        kept.push_back(lines[i++]);
      }
    }
    return {Join(kept)};
  }
  const std::string_view key = TrimBlanks(*key_arg);
  const std::optional<Range> range = FirstSection(lines, section);
  if (!value) {  // every line of the key in the section that counts goes
    if (!range) {
      return {text};
    }
    const auto goes = [&](std::size_t i) {
      return i > range->header && i < range->end && lines[i].kind == Kind::kKey &&
             SameName(lines[i].name, key);
    };
    std::vector<Line> kept;
    for (std::size_t i = 0; i < lines.size();) {
      if (!goes(i)) {
        kept.push_back(lines[i++]);
        continue;
      }
      // Takes a whole run of matching lines at once, so that the check below sees the two lines
      // that will really become neighbours.
      while (i < lines.size() && goes(i)) {
        ++i;
      }
      // A lone CR before the removed lines and an empty LF line after them
      // would read as one CR LF: an empty line stays between them.
      if (!kept.empty() && kept.back().eol == "\r" && i < lines.size() && lines[i].body.empty() &&
          lines[i].eol == "\n") {
        // For "[s]\rk=1\r\n\n", removing k alone would leave "[s]\r\n", one line instead of two;
        // this gives "[s]\r\r\n\n".
        kept.push_back(Classify("", "\r\n"));
      }
    }
    return {Join(kept)};
  }
  const Line added = Classify(std::string(key) + "=" + *value, "\r\n");
  if (!range) {
    std::string out = text;
    // An unterminated last line is closed first, or the new header would be glued to it.
    if (!lines.empty() && lines.back().eol.empty()) {
      out += "\r\n";
    }
    return {out + "[" + std::string(section) + "]\r\n" + added.body + added.eol};
  }
  if (const std::optional<std::size_t> at = FirstKey(lines, *range, key)) {
    Line& line = lines[*at];
    // An equal value leaves the text untouched, with its spacing and line end: writing "5" over "k
    // = 5" changes nothing. A bare "k" has no '=', so writing an empty value still makes it "k=".
    if (line.has_equals && line.value == *value) {
      return {text};
    }
    // The name keeps the file's spelling but loses the blanks around it, and the line end becomes
    // CR LF: writing "2" to VIDEO turns " Video = 1\n" into "Video=2\r\n".
    line = Classify(line.name + "=" + *value, "\r\n");
    return {Join(lines)};
  }
  // Starting at the header covers a section with nothing but blank lines.
  std::size_t last = range->header;
  for (std::size_t i = range->header; i < range->end; ++i) {
    if (lines[i].kind != Kind::kBlank) {
      last = i;
    }
  }
  std::vector<std::string> texts;
  for (std::size_t at = last + 1; at <= range->end; ++at) {
    std::vector<Line> copy = lines;
    // Only the last line of a file can lack an end, so this matters just when the key is appended
    // at the very end.
    if (copy[at - 1].eol.empty()) {
      copy[at - 1].eol = "\r\n";
    }
    copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at), added);
    texts.push_back(Join(copy));
  }
  return texts;
}

}  // namespace profile_reference
