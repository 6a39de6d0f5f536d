/*
 * Converts paths between UTF-8 and UTF-16, takes them apart, and does the file work that profile
 * handling needs. The file functions pass their path through ExtendedPath just before each
 * platform call, so callers hand over ordinary full paths. Handles are owned by a small scope
 * guard, and its closing moment matters where a file is renamed or deleted afterwards. Failures
 * come back as false or nullopt, not as exceptions of their own.
 */
#include "wide_path.h"

#include <vector>

#include "codepage_wide.h"
#include "windows_api.h"

namespace platform::win32_detail {

namespace {

// Closes a file handle at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) {
      ::CloseHandle(handle_);
    }
  }
  // A copy would close the same handle a second time.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so the bytes go in pieces of at most 0x40000000 (1 GiB); a
    // short write just moves the view on by what was taken.
    const DWORD chunk = bytes.size() > 0x40000000U ? 0x40000000U : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    // A success that wrote nothing counts as failure, or the loop would never end.
    if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == FALSE || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// A name for a temporary beside `path`, unlikely to be anyone else's.
std::wstring TemporaryBeside(const std::wstring& path, const wchar_t* what) {
  const std::wstring folder = FolderOf(path);
  // For "C:\a\x.ini" and "new" this gives "C:\a\.x.ini.new-<process id>-<tick count>.tmp", in the
  // same folder, so the later move is a plain rename.
  return folder + L"\\." + FileNameOf(path) + L"." + what + L"-" +
         std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64()) +
         L".tmp";
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }

std::string WideToUtf8(std::wstring_view wide) { return FromWide(CP_UTF8, wide); }

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      return path;
    }
    // On success the length leaves out the NUL and is below the buffer size; when the buffer is
    // too small it is the size needed, NUL included. The call is then repeated with more room.
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length + 1);
  }
}

// MAX_PATH is 260 with the NUL counted, so 258 characters still pass as plain and 259 do not.
bool TooLongForPlainForm(std::wstring_view path) { return path.size() >= MAX_PATH - 1; }

std::wstring ExtendedPath(const std::wstring& full_path) {
  if (full_path.starts_with(L"\\\\?\\") || full_path.starts_with(L"\\\\.\\")) {
    return full_path;
  }
  std::wstring path = full_path;
  // After the "\\?\" prefix the platform no longer takes '/' for a separator, so it is changed
  // here first.
  for (wchar_t& c : path) {
    c = c == L'/' ? L'\\' : c;
  }
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    return L"\\\\?\\" + path;
  }
  if (path.starts_with(L"\\\\")) {
    // "\\server\share" loses its two leading backslashes and becomes "\\?\UNC\server\share".
    return L"\\\\?\\UNC\\" + path.substr(2);
  }
  return path;
}

std::wstring FolderOf(const std::wstring& full_path) {
  const std::size_t at = LastSeparator(full_path);
  return at == std::wstring::npos ? std::wstring(L".") : full_path.substr(0, at);
}

std::wstring FileNameOf(const std::wstring& full_path) {
  const std::size_t at = LastSeparator(full_path);
  return at == std::wstring::npos ? full_path : full_path.substr(at + 1);
}

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  const Handle file(::CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    return std::nullopt;
  }
  std::string bytes;
  std::vector<char> buffer(65536);
  for (;;) {
    DWORD got = 0;
    if (::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ==
        FALSE) {
      return std::nullopt;
    }
    // A successful read of zero bytes marks the end; an empty file thus gives an empty string, not
    // nullopt.
    if (got == 0) {
      return bytes;
    }
    bytes.append(buffer.data(), got);
  }
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(ExtendedPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderWritable(const std::wstring& folder) {
  const std::wstring probe = TemporaryBeside(folder + L"\\x", L"probe");
  const Handle file(::CreateFileW(
      ExtendedPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  // A name already taken is not a refusal, so it counts as writable. The file, if made, goes away
  // when the handle closes on return.
  return file.valid() || ::GetLastError() == ERROR_FILE_EXISTS;
}

bool FileWritable(const std::wstring& path) {
  // OPEN_EXISTING neither makes nor truncates the file, so asking leaves its bytes as they are.
  const Handle file(::CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

bool MakeWholeFile(const std::wstring& path, std::string_view bytes) {
  const std::wstring temporary = TemporaryBeside(path, L"new");
  bool written = false;
  {
    // Opened without sharing, so the handle has to close at the end of this block before the file
    // can be moved or deleted by name.
    const Handle file(::CreateFileW(ExtendedPath(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
      return false;
    }
    written = WriteAll(file.get(), bytes) && ::FlushFileBuffers(file.get()) != FALSE;
  }
  if (!written) {
    ::DeleteFileW(ExtendedPath(temporary).c_str());
    return false;
  }
  const bool moved = ::MoveFileExW(ExtendedPath(temporary).c_str(), ExtendedPath(path).c_str(),
                                   MOVEFILE_WRITE_THROUGH) != FALSE;
  // Saved now, because the DeleteFileW below may replace the last error.
  const DWORD error = ::GetLastError();
  if (moved) {
    return true;
  }
  ::DeleteFileW(ExtendedPath(temporary).c_str());
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

bool OverwriteFile(const std::wstring& path, std::string_view bytes) {
  const Handle file(::CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // SetEndOfFile cuts at the file pointer, so it must follow the writing: 40 bytes over a 100-byte
  // file leave 40.
  return file.valid() && WriteAll(file.get(), bytes) && ::SetEndOfFile(file.get()) != FALSE &&
         ::FlushFileBuffers(file.get()) != FALSE;
}

bool MakeFolders(const std::wstring& folder) {
  const DWORD attributes = ::GetFileAttributesW(ExtendedPath(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  const std::wstring parent = FolderOf(folder);
  // Parents are made first: for "C:\a\b" the call for "C:\a" comes before. Its own parent "C:" is
  // too short to recurse into, which ends the descent.
  if (parent != folder && parent.size() > 3 && !IsSeparator(parent.back()) &&
      !MakeFolders(parent)) {
    return false;
  }
  return ::CreateDirectoryW(ExtendedPath(folder).c_str(), nullptr) != FALSE ||
         ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace platform::win32_detail
