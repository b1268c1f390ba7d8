/*
 * Turns outside names into paths under the temp folder. PictureFileName cuts an address to its
 * last part and checks it with IsSafeFileName, but TempPath only joins, so a name has to be
 * checked before it gets there.
 */
#include "ticker/core/file_names.h"

#include <cstring>

#include "text/core/device_name.h"

namespace ticker {

std::string TempPath(const std::string& name) { return kTempFolder + name; }

bool IsSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  if (name.back() == '.' || name.back() == ' ') return false;
  return !text::IsDeviceName(name);
}

std::string PictureFileName(const std::string& url) {
  std::string path = url;
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "a/b\c.gif" gives "c.gif"; "a/b/" leaves an empty name, which is refused.
  return IsSafeFileName(name) ? name : std::string();
}

}  // namespace ticker
