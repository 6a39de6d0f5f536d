// The text of a private-profile file: its lines, the names and the lookups,
// and the edits a write makes.
#include "profile_format.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/ascii.h"
#include "text/cp932.h"

namespace platform::profile_detail {

namespace {

constexpr std::string_view kNewLine = "\r\n";

// Code page 932 text, walked by text::Cp932CharLength: a lead byte takes the
// byte after it along. A file is cut into lines at CR and LF byte by byte
// before any line is walked, so a lead byte never hides a line end.

// The first single-byte character `c` in text, or npos.
std::size_t FindChar(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); i += text::Cp932CharLength(text, i)) {
    if (text[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names compare with ASCII letters folded; a double-byte character must match
// exactly, so a trail byte that happens to be a letter is not folded.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t n = text::Cp932CharLength(a, i);
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
        return false;
      }
    } else if (text::FoldAscii(a[i]) != text::FoldAscii(b[i])) {
      return false;
    }
    i += n;
  }
  return true;
}

// Lines of an INI text

struct Line {
  std::size_t begin = 0;  // first byte of the line
  std::size_t end = 0;    // end of its text, before the line end
  std::size_t next = 0;   // first byte after the line end
};

// Walks the lines of a text once, front to back. A line ends at CR LF, LF or
// CR, or at the end of the text. The next CR and the next LF are each looked
// for once and remembered, so the walk reads every byte a bounded number of
// times however the lines end.
class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text), cr_(Find('\r')), lf_(Find('\n')) {}

  bool Next(Line& line) {
    if (pos_ >= text_.size()) {
      return false;
    }
    if (cr_ < pos_) {
      cr_ = Find('\r');
    }
    if (lf_ < pos_) {
      lf_ = Find('\n');
    }
    line.begin = pos_;
    line.end = std::min(cr_, lf_);
    pos_ = line.end;
    if (pos_ < text_.size()) {
      // CR LF counts as one line end; a CR that ends the text is one alone.
      const bool cr_lf = pos_ == cr_ && pos_ + 1 < text_.size() && lf_ == pos_ + 1;
      pos_ += cr_lf ? 2U : 1U;
    }
    line.next = pos_;
    return true;
  }

 private:
  [[nodiscard]] std::size_t Find(char c) const {
    if (pos_ >= text_.size()) {
      return text_.size();
    }
    const void* found = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
    return found == nullptr
               ? text_.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t cr_;  // the next CR at or after pos_, or the text's size
  std::size_t lf_;  // the next LF at or after pos_, or the text's size
};

// The text of a line without the blanks it starts with.
std::string_view Content(std::string_view text, const Line& line) {
  std::string_view content = text.substr(line.begin, line.end - line.begin);
  while (!content.empty() && IsBlank(content.front())) {
    content.remove_prefix(1);
  }
  return content;
}

// The trimmed name of a section header line "[name]" (anything after the
// ']' is ignored), or nullopt for any other line. A '[' without a ']' makes
// no header.
std::optional<std::string_view> SectionName(std::string_view content) {
  if (content.empty() || content.front() != '[') {
    return std::nullopt;
  }
  const std::size_t close = FindChar(content.substr(1), ']');
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  return Trim(content.substr(1, close));
}

KeyLine ParseKey(std::string_view content) {
  const std::size_t equals = FindChar(content, '=');
  if (equals == std::string_view::npos) {
    return {Trim(content), {}, false};
  }
  return {Trim(content.substr(0, equals)), Trim(content.substr(equals + 1)), true};
}

// Calls `visit(line, entry)` for each key line of the first section named
// `section`, in order, until it returns false.
template <class Visit>
void ForEachKeyLine(std::string_view text, std::string_view section, Visit visit) {
  LineScanner scanner(text);
  Line line;
  bool inside = false;
  while (scanner.Next(line)) {
    const std::string_view content = Content(text, line);
    if (const auto name = SectionName(content)) {
      if (inside) {
        return;
      }
      inside = NamesEqual(*name, section);
    } else if (inside && !content.empty() && !visit(line, ParseKey(content))) {
      return;
    }
  }
}

std::string MakeKeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value).append(kNewLine);
  return line;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string_view CutForBuffer(std::string_view text, std::size_t size) {
  if (size == 0) {
    return {};
  }
  if (text.size() < size) {
    return text;
  }
  std::size_t kept = 0;
  while (kept < text.size()) {
    const std::size_t n = text::Cp932CharLength(text, kept);
    if (kept + n > size - 1) {
      break;
    }
    kept += n;
  }
  return text.substr(0, kept);
}

std::optional<KeyLine> FindKey(std::string_view text, std::string_view section,
                               std::string_view key) {
  std::optional<KeyLine> found;
  ForEachKeyLine(text, section, [&](const Line& /*line*/, const KeyLine& entry) {
    if (NamesEqual(entry.name, key)) {
      found = entry;
      return false;
    }
    return true;
  });
  return found;
}

std::string Applied(std::string_view text, const std::vector<Splice>& splices) {
  std::string result;
  std::size_t pos = 0;
  for (const Splice& splice : splices) {
    result.append(text.substr(pos, splice.begin - pos)).append(splice.text);
    pos = splice.end;
  }
  result.append(text.substr(pos));
  return result;
}

std::vector<Splice> SetKey(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  LineScanner scanner(text);
  Line line;
  std::optional<Line> last;  // last non-blank line of the first matching section
  while (scanner.Next(line)) {
    const std::string_view content = Content(text, line);
    if (const auto name = SectionName(content)) {
      if (last) {
        break;
      }
      if (NamesEqual(*name, section)) {
        last = line;
      }
    } else if (last && !content.empty()) {
      const KeyLine entry = ParseKey(content);
      if (NamesEqual(entry.name, key)) {
        if (entry.has_equals && entry.value == value) {
          return {};
        }
        return {{line.begin, line.next, MakeKeyLine(entry.name, value)}};
      }
      last = line;
    }
  }
  if (last) {
    std::string added = last->next == last->end ? std::string(kNewLine) : std::string();
    added += MakeKeyLine(key, value);
    return {{last->next, last->next, std::move(added)}};
  }
  std::string added;
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') {
    added += kNewLine;
  }
  added.append("[").append(section).append("]").append(kNewLine);
  added += MakeKeyLine(key, value);
  return {{text.size(), text.size(), std::move(added)}};
}

std::vector<Splice> DeleteKey(std::string_view text, std::string_view section,
                              std::string_view key) {
  std::vector<Splice> splices;
  ForEachKeyLine(text, section, [&](const Line& line, const KeyLine& entry) {
    if (NamesEqual(entry.name, key)) {
      if (!splices.empty() && splices.back().end == line.begin) {
        splices.back().end = line.next;  // one run of adjacent lines
      } else {
        splices.push_back({line.begin, line.next, {}});
      }
    }
    return true;
  });
  // A run removed between a line ended by a lone CR and a line that starts
  // with LF would join the two line ends into one CR LF; an empty line of
  // its own keeps them apart.
  for (Splice& splice : splices) {
    if (splice.begin > 0 && text[splice.begin - 1] == '\r' && splice.end < text.size() &&
        text[splice.end] == '\n') {
      splice.text = kNewLine;
    }
  }
  return splices;
}

std::vector<Splice> DeleteSection(std::string_view text, std::string_view section) {
  std::vector<Splice> splices;
  LineScanner scanner(text);
  Line line;
  std::optional<std::size_t> start;
  while (scanner.Next(line)) {
    const auto name = SectionName(Content(text, line));
    if (!name) {
      continue;
    }
    if (start) {
      splices.push_back({*start, line.begin, {}});
    }
    start.reset();
    if (NamesEqual(*name, section)) {
      start = line.begin;
    }
  }
  if (start) {
    splices.push_back({*start, text.size(), {}});
  }
  return splices;
}

// Whether the name, trimmed as it is written, ends in a lead byte with no
// byte after it: the ']' or '=' written after it would be taken as its
// second byte.
bool EndsInHalfCharacter(std::string_view name) {
  const std::string_view trimmed = Trim(name);
  if (trimmed.empty()) {
    return false;
  }
  const std::size_t last = text::Cp932PreviousCharStart(trimmed, trimmed.size());
  return last + 1 == trimmed.size() &&
         text::IsCp932LeadByte(static_cast<unsigned char>(trimmed[last]));
}

bool ArgumentsFit(std::string_view section, std::optional<std::string_view> key,
                  std::optional<std::string_view> value) {
  if (HasLineBreak(section) || FindChar(section, ']') != std::string_view::npos ||
      EndsInHalfCharacter(section)) {
    return false;
  }
  if (key) {
    if (HasLineBreak(*key) || FindChar(*key, '=') != std::string_view::npos ||
        EndsInHalfCharacter(*key)) {
      return false;
    }
    const std::string_view name = Trim(*key);
    if (!name.empty() && name.front() == '[') {
      return false;
    }
    if (value && HasLineBreak(*value)) {
      return false;
    }
  }
  return true;
}

}  // namespace platform::profile_detail
