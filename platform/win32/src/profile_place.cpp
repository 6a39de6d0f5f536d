/*
 * Decides which file on disk a read or a write of a profile path really touches. Both public
 * choosers first probe the disk; unless folder and file both refuse writing, the path comes back
 * unchanged. Otherwise the file name is mapped into a per-user folder: a read only looks there,
 * while a write makes the folder and seeds the copy from the shared file. Nothing is remembered
 * between calls.
 */
#include "profile_place.h"

#include "wide_path.h"
#include "windows_api.h"
// After windows.h, which it needs.
#include <shlobj.h>

namespace platform::win32_detail {

namespace {

constexpr wchar_t kPerUserFolder[] = L"Vellumbrix";

bool IsFullPath(const std::wstring& path) {
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         path.starts_with(L"\\\\");
}

std::optional<std::wstring> ApplicationData() {
  // Without a buffer the size counts the NUL, so 0 means unset and 1 means empty; both fall
  // through to the known folder.
  const DWORD size = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (size > 1) {
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", value.data(), size);
    // A value that grew between the two calls gives a length of at least `size` and is dropped as
    // empty.
    value.resize(length < size ? length : 0);
    if (IsFullPath(value)) {
      return value;
    }
  }
  PWSTR known = nullptr;
  std::optional<std::wstring> folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known)) &&
      known != nullptr) {
    folder = std::wstring(known);
  }
  ::CoTaskMemFree(known);
  return folder;
}

bool FolderExists(const std::wstring& folder) {
  const DWORD attributes = ::GetFileAttributesW(ExtendedPath(folder).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
  // separately.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder and the file are not the user's to write, so that the
// per-user copy stands in for the file.
bool Redirected(const std::wstring& path) {
  const std::wstring folder = FolderOf(path);
  if (!FolderExists(folder) || FolderWritable(folder)) {
    return false;
  }
  return !FileExists(path) || !FileWritable(path);
}

}  // namespace

std::optional<std::wstring> PerUserCopy(const std::wstring& path, bool create) {
  std::optional<std::wstring> base = ApplicationData();
  if (!base) {
    return std::nullopt;
  }
  while (base->size() > 3 && (base->back() == L'\\' || base->back() == L'/')) {
    base->pop_back();
  }
  const std::wstring folder = *base + L"\\" + kPerUserFolder;
  if (create ? !MakeFolders(folder) : !FolderExists(folder)) {
    return std::nullopt;
  }
  return folder + L"\\" + FileNameOf(path);
}

std::wstring PlaceOfRead(const std::wstring& path) {
  if (!Redirected(path)) {
    return path;
  }
  const std::optional<std::wstring> copy = PerUserCopy(path, false);
  return copy && FileExists(*copy) ? *copy : path;
}

std::optional<std::wstring> PlaceOfWrite(const std::wstring& path) {
  if (!Redirected(path)) {
    return path;
  }
  std::optional<std::wstring> copy = PerUserCopy(path, true);
  if (!copy) {
    return std::nullopt;
  }
  // An existing copy is left alone, which keeps what the user wrote there earlier.
  if (!FileExists(*copy)) {
    // The copy starts as the shared file, every section of it kept.
    const std::optional<std::string> shared = ReadWholeFile(path);
    if (shared && !MakeWholeFile(*copy, *shared)) {
      return std::nullopt;
    }
  }
  return copy;
}

}  // namespace platform::win32_detail
