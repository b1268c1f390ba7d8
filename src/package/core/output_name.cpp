/*
 * Turns a theme into a file base name by overwriting unsuitable characters in place, keeping its
 * length.
 */
#include "package/core/output_name.h"

#include <cstring>

namespace package {

std::string OutputBaseName(const std::string& theme) {
  std::string name = theme;
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::strchr("+\\/:*?\"<>|", u)) c = '_';
  }
  return name;
}

}  // namespace package
