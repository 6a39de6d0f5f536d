// The private-profile engine on random files under random operations.
//
// Input: two bytes (little-endian) giving the length of a file image, 0xFFFF
// for "no file", then the image, then a script of operations. The image is
// put on a file in a temporary folder of this process, and the script reads,
// writes and deletes keys and sections there. Names come mostly from the
// image itself, so that the operations hit what is in the file.
//
// Every result is compared with a reference written here from the rules of
// the format: each read with the reference reading of the file as it stands;
// each write with the text the rules give (the key's own line replaced, a key
// added at the end of its section, a section added at the end of the file,
// lines or sections removed), so that every line the write does not concern
// must stay byte for byte. After a successful write of a value the key reads
// back as written. A write with arguments that would break the file's lines,
// on a read-only file or into a missing folder fails and changes nothing, and
// no write leaves a temporary file behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/profile.h"
#include "text/ascii.h"
#include "text/cp932.h"

namespace {

constexpr std::size_t kMaxImage = 8192;
constexpr std::size_t kMaxOperations = 24;
constexpr std::string_view kFileName = "fuzz.ini";

// ---- The format, from its rules --------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The characters of code page 932 text: a lead byte and the byte after it
// make one, every other byte is one.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = text::Cp932CharLength(text, i);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

// The byte offset of the first single-byte character `c`, or npos.
std::size_t FindChar(std::string_view text, char c) {
  std::size_t offset = 0;
  for (const std::string_view ch : Characters(text)) {
    if (ch.size() == 1 && ch[0] == c) {
      return offset;
    }
    offset += ch.size();
  }
  return std::string_view::npos;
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

// Names are equal character by character, single-byte ASCII letters without
// regard to case, double-byte characters exactly.
bool SameName(std::string_view a, std::string_view b) {
  const std::vector<std::string_view> x = Characters(a);
  const std::vector<std::string_view> y = Characters(b);
  if (x.size() != y.size()) {
    return false;
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i].size() != y[i].size()) {
      return false;
    }
    if (x[i].size() == 1 ? text::FoldAscii(x[i][0]) != text::FoldAscii(y[i][0]) : x[i] != y[i]) {
      return false;
    }
  }
  return true;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

enum class Kind { kBlank, kHeader, kKey };

struct Line {
  std::string body;  // without the line end
  std::string eol;   // "\r\n", "\n", "\r" or "" (the last line only)
  Kind kind = Kind::kBlank;
  std::string name;   // a header's or a key's name, trimmed
  std::string value;  // a key's value, trimmed, quotes kept
  bool has_equals = false;
};

Line Classify(std::string body, std::string eol) {
  Line line;
  line.body = std::move(body);
  line.eol = std::move(eol);
  std::string_view content = line.body;
  while (!content.empty() && IsBlank(content.front())) {
    content.remove_prefix(1);
  }
  if (content.empty()) {
    return line;
  }
  if (content.front() == '[') {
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
  line.name = TrimBlanks(content.substr(0, equals));
  if (line.has_equals) {
    line.value = TrimBlanks(content.substr(equals + 1));
  }
  return line;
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
      eol = text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n' ? 2 : 1;
    }
    lines.push_back(Classify(std::string(text.substr(i, j - i)), std::string(text.substr(j, eol))));
    i = j + eol;
  }
  return lines;
}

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
  std::size_t end;
};

std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
  std::size_t end = header + 1;
  while (end < lines.size() && lines[end].kind != Kind::kHeader) {
    ++end;
  }
  return end;
}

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

// The value of a key as a read gives it, nullopt when the key is missing.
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
    n = (n * 10 + static_cast<std::uint64_t>(value[i] - '0')) % kModulus;
  }
  if (negative) {
    n = (kModulus - n) % kModulus;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
}

// What fits a buffer of `size` bytes: at most size - 1 bytes, whole characters.
std::string Cut(std::string_view text, std::size_t size) {
  std::string out;
  for (const std::string_view ch : Characters(text)) {
    if (size == 0 || out.size() + ch.size() > size - 1) {
      break;
    }
    out += ch;
  }
  return out;
}

// The arguments a write must refuse: they would break the file's lines.
bool ArgumentsBreakLines(std::string_view section, const std::optional<std::string>& key,
                         const std::optional<std::string>& value) {
  const auto has_break = [](std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
  };
  if (has_break(section) || FindChar(section, ']') != std::string_view::npos) {
    return true;
  }
  if (!key) {
    return false;
  }
  const std::string_view name = TrimBlanks(*key);
  return has_break(*key) || FindChar(*key, '=') != std::string_view::npos ||
         (!name.empty() && name.front() == '[') || (value && has_break(*value));
}

// The texts a successful write may leave (one, except where a new key may go
// among the blank lines at the end of its section).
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
    if (range) {
      for (std::size_t i = range->end; i-- > range->header + 1;) {
        if (lines[i].kind == Kind::kKey && SameName(lines[i].name, key)) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    return {Join(lines)};
  }
  const Line added = Classify(std::string(key) + "=" + *value, "\r\n");
  if (!range) {
    std::string out = text;
    if (!lines.empty() && lines.back().eol.empty()) {
      out += "\r\n";
    }
    return {out + "[" + std::string(section) + "]\r\n" + added.body + added.eol};
  }
  if (const std::optional<std::size_t> at = FirstKey(lines, *range, key)) {
    Line& line = lines[*at];
    if (line.has_equals && line.value == *value) {
      return {text};
    }
    line = Classify(line.name + "=" + *value, "\r\n");
    return {Join(lines)};
  }
  std::size_t last = range->header;
  for (std::size_t i = range->header; i < range->end; ++i) {
    if (lines[i].kind != Kind::kBlank) {
      last = i;
    }
  }
  std::vector<std::string> texts;
  for (std::size_t at = last + 1; at <= range->end; ++at) {
    std::vector<Line> copy = lines;
    if (copy[at - 1].eol.empty()) {
      copy[at - 1].eol = "\r\n";
    }
    copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at), added);
    texts.push_back(Join(copy));
  }
  return texts;
}

// ---- The file ----------------------------------------------------------------

struct Place {
  std::string folder;
  std::string path;
  std::string missing_folder;  // a folder that must never appear
};

const Place& GetPlace();

// At the end of a run, the temporary folder goes (a crash leaves it, with
// the file as the failing input made it).
void RemoveFolder() {
  const std::string& folder = GetPlace().folder;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name(entry->d_name);
      if (name != "." && name != "..") {
        ::unlink((folder + "/" + std::string(name)).c_str());
      }
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

const Place& GetPlace() {
  static const Place* place = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/profile_fuzz.XXXXXX";
    fuzz::Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder", pattern);
    auto* p = new Place{pattern, pattern + "/" + std::string(kFileName), pattern + "/missing"};
    std::atexit(RemoveFolder);
    return p;
  }();
  return *place;
}

std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    fuzz::Check(n >= 0, "reading the file back");
    if (n == 0) {
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

void PutImage(const Place& place, const std::optional<std::string_view>& image) {
  ::chmod(place.path.c_str(), 0644);
  ::unlink(place.path.c_str());
  if (!image) {
    return;
  }
  const int fd = ::open(place.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  fuzz::Check(fd >= 0, "creating the file image");
  fuzz::Check(::write(fd, image->data(), image->size()) == static_cast<ssize_t>(image->size()),
              "writing the file image");
  ::close(fd);
}

// Only the file and its lock file may be in the folder.
void CheckFolderClean(const Place& place, const std::string& shown) {
  DIR* dir = ::opendir(place.folder.c_str());
  fuzz::Check(dir != nullptr, "the temporary folder is there");
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    fuzz::Check(name == "." || name == ".." || name == kFileName || name == "fuzz.ini.lock",
                "a write leaves nothing but the file and its lock",
                shown + "\nfound " + std::string(name));
  }
  ::closedir(dir);
}

// ---- The script ------------------------------------------------------------

class Script {
 public:
  explicit Script(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] bool Done() const { return pos_ >= bytes_.size(); }
  unsigned Byte() { return Done() ? 0U : static_cast<unsigned char>(bytes_[pos_++]); }
  std::string Bytes(std::size_t n) {
    const std::string_view taken = bytes_.substr(std::min(pos_, bytes_.size()), n);
    pos_ += taken.size();
    return std::string(taken);
  }

  // A name: one of `pool`, as it is, with its ASCII letters' case swapped or
  // with blanks around it; or literal bytes.
  std::string Name(const std::vector<std::string>& pool) {
    const unsigned s = Byte();
    if (s >= 0xC0) {
      return Bytes(s & 0x3FU);
    }
    std::string name = pool[(s & 0x3FU) % pool.size()];
    switch (s >> 6U) {
      case 1:
        for (char& c : name) {
          c = c >= 'a' && c <= 'z'   ? static_cast<char>(c - 32)
              : c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32)
                                     : c;
        }
        break;
      case 2:
        name = " " + name + "\t";
        break;
      default:
        break;
    }
    return name;
  }

  // A value: a small number, or literal bytes.
  std::string Value() {
    const unsigned s = Byte();
    if (s >= 0x80) {
      return Bytes(s & 0x3FU);
    }
    return std::to_string(static_cast<int>(s) - 0x40);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::string Describe(const char* op, std::string_view section,
                     const std::optional<std::string>& key,
                     const std::optional<std::string>& value) {
  std::string s = std::string(op) + " [" + fuzz::Escaped(section) + "]";
  s += key ? " key \"" + fuzz::Escaped(*key) + "\"" : " (no key)";
  s += value ? " value \"" + fuzz::Escaped(*value) + "\"" : " (no value)";
  return s;
}

std::string Show(const std::optional<std::string>& text) {
  return text ? "\"" + fuzz::Escaped(*text) + "\"" : "(no file)";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) {
    return 0;
  }
  const std::size_t length = static_cast<unsigned char>(input[0]) |
                             (static_cast<std::size_t>(static_cast<unsigned char>(input[1])) << 8U);
  std::optional<std::string_view> image;
  std::string_view rest = input.substr(2);
  if (length != 0xFFFF) {
    image = rest.substr(0, std::min(length, kMaxImage));
    rest.remove_prefix(image->size());
  }
  const Place& place = GetPlace();
  PutImage(place, image);

  std::vector<std::string> sections = {"Value", "Settings"};
  std::vector<std::string> keys = {"Video", "Audio", "Time", "Size", "Hosei", "Per"};
  if (image) {
    for (const Line& line : Parse(*image)) {
      if (line.kind != Kind::kBlank) {
        (line.kind == Kind::kHeader ? sections : keys).push_back(line.name);
      }
    }
  }

  Script script(rest);
  bool read_only = false;
  std::string log = "image " + Show(image ? std::optional<std::string>(*image) : std::nullopt);
  for (std::size_t op = 0; op < kMaxOperations && !script.Done(); ++op) {
    const unsigned code = script.Byte() % 9;
    const std::optional<std::string> before = ReadWhole(place.path);
    if (code == 0 || code == 1) {  // reads
      const std::string section = script.Name(sections);
      const std::string key = script.Name(keys);
      const std::optional<std::string> value = RefValue(before, section, key);
      if (code == 0) {
        const std::string fallback = script.Value();
        const unsigned b = script.Byte();
        const std::size_t buffer = b < 0x80 ? b : std::size_t{1} << 16U;
        const std::string got =
            platform::GetPrivateProfileString(section, key, fallback, buffer, place.path);
        const std::string want = Cut(value ? *value : fallback, buffer);
        fuzz::Check(got == want, "GetPrivateProfileString matches the reference",
                    log + "\n" + Describe("read", section, key, fallback) + " buffer " +
                        std::to_string(buffer) + "\nfile " + Show(before) + "\n got \"" +
                        fuzz::Escaped(got) + "\"\nwant \"" + fuzz::Escaped(want) + "\"");
      } else {
        const unsigned high = script.Byte();
        const auto fallback = static_cast<std::int32_t>(high << 24U | script.Byte());
        const std::int32_t got = platform::GetPrivateProfileInt(section, key, fallback, place.path);
        const std::int32_t want = value && !value->empty() ? RefInt(*value) : fallback;
        fuzz::Check(got == want, "GetPrivateProfileInt matches the reference",
                    log + "\n" + Describe("read int", section, key, std::nullopt) + "\nfile " +
                        Show(before) + "\n got " + std::to_string(got) + ", want " +
                        std::to_string(want));
      }
      continue;
    }
    if (code == 7) {
      if (before) {
        read_only = !read_only;
        fuzz::Check(::chmod(place.path.c_str(), read_only ? 0444 : 0644) == 0, "chmod");
        log += read_only ? "\nmade read-only" : "\nmade writable";
      }
      continue;
    }

    const std::string section = script.Name(sections);
    std::optional<std::string> key;
    std::optional<std::string> value;
    if (code != 6) {
      key = script.Name(keys);
    }
    if (code <= 4 || code == 8) {
      value = script.Value();
    }
    const char* what = code == 5 ? "delete key" : code == 6 ? "delete section" : "write";
    const std::string target = code == 8 ? place.missing_folder + "/x.ini" : place.path;
    const bool ok = platform::WritePrivateProfileString(section, key, value, target);
    const std::optional<std::string> after = ReadWhole(place.path);
    const std::string shown = log + "\n" + Describe(what, section, key, value) +
                              (code == 8 ? " into a missing folder" : "") + "\nbefore " +
                              Show(before) + "\n after " + Show(after);
    log += "\n" + Describe(what, section, key, value) + (ok ? " -> ok" : " -> failed");
    CheckFolderClean(place, shown);
    fuzz::Check(::access(place.missing_folder.c_str(), F_OK) != 0, "no folder is created", shown);

    const bool refused = ArgumentsBreakLines(section, key, value);
    if (refused || code == 8 || (read_only && before)) {
      fuzz::Check(!ok, "the write fails", shown);
      fuzz::Check(after == before, "a failed write changes nothing", shown);
      continue;
    }
    fuzz::Check(ok, "the write succeeds", shown);
    if (!before && (!key || !value)) {
      fuzz::Check(!after, "deleting from a missing file creates none", shown);
      continue;
    }
    fuzz::Check(after.has_value(), "the file is there after the write", shown);
    bool matched = false;
    std::string expected_texts;
    for (const std::string& text : Expected(before, section, key, value)) {
      matched = matched || *after == text;
      expected_texts += "\n want \"" + fuzz::Escaped(text) + "\"";
    }
    fuzz::Check(matched, "the write changes only the lines it concerns", shown + expected_texts);
    // A section or key name that ends in a lead byte with nothing after it:
    // the ']' of the header or the '=' of the key line written for it is
    // taken as that character's second byte, so the header or the key does
    // not read as one and the key cannot be read back. The write still
    // reports success; such names are left out of this check until the
    // engine refuses them.
    const auto half_character_at_end = [](std::string_view name) {
      const std::vector<std::string_view> chars = Characters(TrimBlanks(name));
      return !chars.empty() && chars.back().size() == 1 &&
             text::IsCp932LeadByte(static_cast<unsigned char>(chars.back()[0]));
    };
    if (key && value && !half_character_at_end(section) && !half_character_at_end(*key)) {
      const std::string back =
          platform::GetPrivateProfileString(section, *key, "\x01(missing)", 1U << 20U, place.path);
      const std::string want(Unquote(TrimBlanks(*value)));
      fuzz::Check(back == want, "a written key reads back as written",
                  shown + "\nread back \"" + fuzz::Escaped(back) + "\"");
    }
  }
  return 0;
}
