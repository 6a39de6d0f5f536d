// The private-profile engine on random files under random operations.
//
// Input: two bytes (little-endian) giving the length of a file image, 0xFFFF
// for "no file", then the image, then a script of operations. The image is
// put on a file in a temporary folder of this process, and the script reads,
// writes and deletes keys and sections there. Names come mostly from the
// image itself, so that the operations hit what is in the file.
//
// Every result is compared with a reference written from the rules of the
// format (profile_reference.h): each read with the reference reading of the
// file as it stands; each write with the text the rules give (the key's own
// line replaced, a key added at the end of its section, a section added at
// the end of the file, lines or sections removed), so that every line the
// write does not concern must stay byte for byte. After a successful write of
// a value the key reads back as written. A write with arguments that would
// break the file's lines, on a read-only file or into a missing folder fails
// and changes nothing, and no write leaves a temporary file behind. Files in
// UTF-16 (starting with FF FE) end a run: the reference reads code page 932.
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
#include "profile_reference.h"
#include "text/cp932.h"

namespace {

using profile_reference::ArgumentsBreakLines;
using profile_reference::Characters;
using profile_reference::Cut;
using profile_reference::Expected;
using profile_reference::Kind;
using profile_reference::Line;
using profile_reference::Parse;
using profile_reference::RefInt;
using profile_reference::RefValue;
using profile_reference::TrimBlanks;
using profile_reference::Unquote;

constexpr std::size_t kMaxImage = 8192;
constexpr std::size_t kMaxOperations = 24;
constexpr std::string_view kFileName = "fuzz.ini";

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

// Only the file may be in the folder: no lock file, no temporary file.
void CheckFolderClean(const Place& place, const std::string& shown) {
  DIR* dir = ::opendir(place.folder.c_str());
  fuzz::Check(dir != nullptr, "the temporary folder is there");
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    fuzz::Check(name == "." || name == ".." || name == kFileName,
                "a write leaves nothing but the file", shown + "\nfound " + std::string(name));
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
    // A file that starts with the UTF-16LE byte order mark is read and
    // edited as UTF-16, which the reference does not model; the profile
    // tests pin that against the platform's own functions.
    if (before && before->starts_with("\xFF\xFE")) {
      return 0;
    }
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
    if (key && value) {
      const std::string back =
          platform::GetPrivateProfileString(section, *key, "\x01(missing)", 1U << 20U, place.path);
      const std::string want(Unquote(TrimBlanks(*value)));
      fuzz::Check(back == want, "a written key reads back as written",
                  shown + "\nread back \"" + fuzz::Escaped(back) + "\"");
    }
  }
  return 0;
}
