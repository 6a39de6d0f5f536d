// Carrying a file's extended attributes over to the file that replaces it.
#include "profile_xattr.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile_detail {

namespace {

// The names of the descriptor's attributes, or false on an error (a file
// system without attributes has none).
bool Names(int fd, std::vector<std::string>& names) {
  names.clear();
  std::string buffer;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      return errno == ENOTSUP;
    }
    if (size == 0) {
      return true;
    }
    buffer.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<std::size_t>(got));
      for (std::size_t pos = 0; pos < buffer.size();) {
        const std::size_t end = buffer.find('\0', pos);
        const std::size_t stop = end == std::string::npos ? buffer.size() : end;
        if (stop > pos) {
          names.emplace_back(buffer, pos, stop - pos);
        }
        pos = stop + 1;
      }
      return true;
    }
    if (errno != ERANGE) {
      return false;
    }
  }
  return false;
}

// The value of one attribute; false when it is gone or cannot be read.
bool Value(int fd, const std::string& name, std::string& value) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) {
      return false;
    }
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) {
      return false;
    }
  }
  return false;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

bool CopyExtendedAttributes(int from, int to) {
  std::vector<std::string> old_names;
  std::vector<std::string> new_names;
  if (!Names(from, old_names) || !Names(to, new_names)) {
    return false;
  }
  for (const std::string& name : new_names) {
    if (!Contains(old_names, name) && ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) {
      return false;
    }
  }
  std::string value;
  std::string present;
  for (const std::string& name : old_names) {
    if (!Value(from, name, value)) {
      return false;
    }
    // An attribute the new file has already with the same value (a security
    // label the system gave it) needs no setting, which this user might not
    // be allowed.
    if (Value(to, name, present) && present == value) {
      continue;
    }
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace platform::profile_detail
