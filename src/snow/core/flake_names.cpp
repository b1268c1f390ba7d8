/*
 * Looks up list texts: a built-in picture needs an exact match, the file entry only its beginning.
 */
#include "snow/core/flake_names.h"

#include <cstring>

namespace snow {

int FlakeResourceId(const std::string& name) {
  for (const BuiltInFlake& f : kBuiltInFlakes)
    if (name == f.name) return f.resourceId;
  return 0;
}

bool IsFileChoice(const std::string& name) {
  return name.compare(0, std::strlen(kFlakeFromFile), kFlakeFromFile) == 0;
}

}  // namespace snow
