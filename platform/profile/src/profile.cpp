#include "platform/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <utility>
#include <vector>

#include "text/ascii.h"
#include "text/cp932.h"
#include "text/lenient_int.h"

namespace platform {
namespace {

constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kLockSuffix = ".lock";
// A temporary file is named "<file name>.tmp-" plus kTempNameLength letters
// and digits. Under the lock nobody else has one open, so any such file found
// then was left by a writer that died.
constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempNameLength = 6;

// ---------------------------------------------------------------------------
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

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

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

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// At most size - 1 bytes of text, cut before a double-byte character that
// does not fit whole.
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

// ---------------------------------------------------------------------------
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

// A line inside a section that is not blank: a key, with or without '='.
struct KeyLine {
  std::string_view name;   // trimmed
  std::string_view value;  // trimmed text after the first '='
  bool has_equals = false;
};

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

// The line of `key` that counts: the first in the first section of that name.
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

// ---------------------------------------------------------------------------
// Edits: the new text is the old one with some ranges replaced.

struct Splice {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

std::string MakeKeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value).append(kNewLine);
  return line;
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

// Removes every line of the key in the section that counts, so that the key
// reads as missing afterwards.
std::vector<Splice> DeleteKey(std::string_view text, std::string_view section,
                              std::string_view key) {
  std::vector<Splice> splices;
  ForEachKeyLine(text, section, [&](const Line& line, const KeyLine& entry) {
    if (NamesEqual(entry.name, key)) {
      splices.push_back({line.begin, line.next, {}});
    }
    return true;
  });
  return splices;
}

// Removes every section of the name, from its header to the next header.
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

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool ArgumentsFit(std::string_view section, std::optional<std::string_view> key,
                  std::optional<std::string_view> value) {
  if (HasLineBreak(section) || FindChar(section, ']') != std::string_view::npos) {
    return false;
  }
  if (key) {
    if (HasLineBreak(*key) || FindChar(*key, '=') != std::string_view::npos) {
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

// ---------------------------------------------------------------------------
// Files

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  ~Fd() { Reset(); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = -1;
  }
  // Closes the descriptor, reporting whether the close succeeded.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

enum class ReadResult { kRead, kMissing, kFailed };

// Reads a whole regular file in one go. Opening without blocking keeps a FIFO
// or a device at the path from stalling the program; only a regular file is
// read.
ReadResult ReadFile(const std::string& path, std::string& text, struct stat& info) {
  text.clear();
  const Fd fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
  if (!fd.valid()) {
    return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return ReadResult::kFailed;
  }
  std::size_t size = 0;
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  for (;;) {
    if (size == text.size()) {
      text.resize(text.size() * 2);
    }
    const ssize_t n = ::read(fd.get(), text.data() + size, text.size() - size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ReadResult::kFailed;
    }
    if (n == 0) {
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  text.resize(size);
  return ReadResult::kRead;
}

// The path as the system calls want it, or nullopt when it cannot name a file.
std::optional<std::string> PathString(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(path);
}

// The file a write really replaces: a symbolic link at the path is followed,
// so that the link stays and its target gets the new text.
std::optional<std::string> WriteTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::nullopt;
  }
  std::string target(resolved);
  std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc)
  return target;
}

// Whether a write may replace the file at `path`: it is missing, or it is a
// regular file that is not read-only and that this user may write. A file
// without any write permission bit counts as read-only for every user, root
// included, as a read-only file does on the platform we stand in for.
bool MayReplace(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) {
    return false;
  }
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string prefix = BaseNameOf(path) + std::string(kTempInfix);
  DIR* folder = ::opendir(FolderOf(path).c_str());
  if (folder == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name(entry->d_name);
    if (name.size() == prefix.size() + kTempNameLength && name.starts_with(prefix)) {
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
  }
  ::closedir(folder);
}

// Creates a new, uniquely named file beside `path` with the given mode
// (subject to the umask), returning its descriptor and filling in its name.
Fd CreateTemporary(const std::string& path, mode_t mode, std::string& name) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      (static_cast<std::uint64_t>(::getpid()) << 32U));
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + std::string(kTempInfix);
    for (std::size_t i = 0; i < kTempNameLength; ++i) {
      name += kLetters[pick(random)];
    }
    Fd fd(OpenRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
    if (fd.valid() || errno != EEXIST) {
      return fd;
    }
  }
  return {};
}

void SyncFolder(const std::string& path) {
  const Fd folder(OpenRetrying(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  if (folder.valid()) {
    ::fsync(folder.get());
  }
}

// Puts the old text with the splices applied into a new file and renames it
// over `path`. `old_info` is the old file's status, or nullptr when there was
// none; its owner and permission bits go to the new file.
bool ReplaceFile(const std::string& path, std::string_view text, const std::vector<Splice>& splices,
                 const struct stat* old_info) {
  RemoveStaleTemporaries(path);
  std::string temp_name;
  Fd fd = CreateTemporary(path, old_info != nullptr ? 0600 : 0666, temp_name);
  if (!fd.valid()) {
    return false;
  }
  // The temporary goes on every way out but the rename, exceptions included.
  struct RemoveUnlessRenamed {
    explicit RemoveUnlessRenamed(const std::string& temporary_name) : name(temporary_name) {}
    const std::string& name;
    bool renamed = false;
    RemoveUnlessRenamed(const RemoveUnlessRenamed&) = delete;
    RemoveUnlessRenamed& operator=(const RemoveUnlessRenamed&) = delete;
    ~RemoveUnlessRenamed() {
      if (!renamed) {
        ::unlink(name.c_str());
      }
    }
  } temporary{temp_name};
  bool ok = true;
  if (old_info != nullptr) {
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 &&
        (info.st_uid != old_info->st_uid || info.st_gid != old_info->st_gid)) {
      // Best effort: only a privileged user may give the file away.
      static_cast<void>(::fchown(fd.get(), old_info->st_uid, old_info->st_gid));
    }
    ok = ::fchmod(fd.get(), old_info->st_mode & 07777) == 0;
  }
  std::size_t pos = 0;
  for (const Splice& splice : splices) {
    ok = ok && WriteAll(fd.get(), text.substr(pos, splice.begin - pos)) &&
         WriteAll(fd.get(), splice.text);
    pos = splice.end;
  }
  ok = ok && WriteAll(fd.get(), text.substr(pos));
  ok = ok && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp_name.c_str(), path.c_str()) == 0;
  if (!ok) {
    return false;
  }
  temporary.renamed = true;
  SyncFolder(path);
  return true;
}

// Holds an exclusive lock on "<path>.lock" for one read-modify-write. The lock
// is on a file of its own because the settings file is replaced by another
// inode on every write: a lock on it would not stop a writer that opened the
// new one.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path)
      : fd_(OpenRetrying((path + std::string(kLockSuffix)).c_str(), O_RDONLY | O_CREAT, 0666)) {
    if (!fd_.valid()) {
      return;
    }
    int rc = -1;
    do {
      rc = ::flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      fd_.Reset();
    }
  }
  [[nodiscard]] bool held() const { return fd_.valid(); }

 private:
  Fd fd_;
};

bool Write(std::string_view section, std::optional<std::string_view> key,
           std::optional<std::string_view> value, std::string_view path) {
  if (!ArgumentsFit(section, key, value)) {
    return false;
  }
  const std::optional<std::string> given = PathString(path);
  if (!given || given->back() == '/') {
    return false;
  }
  const std::optional<std::string> target = WriteTarget(*given);
  // The checks before the lock keep a read-only file or a missing folder from
  // getting a lock file; they are repeated under the lock.
  if (!target || !MayReplace(*target)) {
    return false;
  }
  const WriteLock lock(*target);
  if (!lock.held() || !MayReplace(*target)) {
    return false;
  }

  std::string text;
  struct stat info {};
  const ReadResult read = ReadFile(*target, text, info);
  if (read == ReadResult::kFailed) {
    return false;
  }

  const std::string_view name = Trim(section);
  std::vector<Splice> splices;
  if (!key) {
    splices = DeleteSection(text, name);
  } else if (!value) {
    splices = DeleteKey(text, name, Trim(*key));
  } else {
    splices = SetKey(text, name, Trim(*key), *value);
  }
  if (splices.empty()) {
    return true;
  }
  return ReplaceFile(*target, text, splices, read == ReadResult::kRead ? &info : nullptr);
}

std::optional<std::string> ReadText(std::string_view path) {
  const std::optional<std::string> name = PathString(path);
  if (!name) {
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  if (ReadFile(*name, text, info) != ReadResult::kRead) {
    return std::nullopt;
  }
  return text;
}

// The value of a key as GetPrivateProfileString gives it, or nullopt when the
// key is missing.
std::optional<std::string> ReadValue(std::string_view section, std::string_view key,
                                     std::string_view path) {
  const std::optional<std::string> text = ReadText(path);
  if (!text) {
    return std::nullopt;
  }
  const std::optional<KeyLine> entry = FindKey(*text, Trim(section), Trim(key));
  if (!entry) {
    return std::nullopt;
  }
  return std::string(Unquote(entry->value));
}

}  // namespace

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view path) {
  try {
    const std::optional<std::string> value = ReadValue(section, key, path);
    return value && !value->empty() ? text::ReadLenientInt(*value) : default_value;
  } catch (const std::exception&) {
    return default_value;
  }
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    std::string_view path) {
  try {
    const std::optional<std::string> value = ReadValue(section, key, path);
    const std::string_view text = value ? std::string_view(*value) : default_value;
    return std::string(CutForBuffer(text, buffer_size));
  } catch (const std::exception&) {
    return {};
  }
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, std::string_view path) {
  try {
    return Write(section, key, value, path);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace platform
