/*
 * Moves and measures within open files through each platform's 64-bit seek and tell calls, with a
 * null stream reported as a failure.
 */
#include "system/core/file_offsets.h"

#include <limits>

namespace sys {

namespace {

int Seek(std::FILE* file, std::int64_t offset, int origin) {
#ifdef _WIN32
  return _fseeki64(file, offset, origin);
#else
  return fseeko(file, static_cast<off_t>(offset), origin);
#endif
}

}  // namespace

bool SeekTo(std::FILE* file, std::uint64_t offset) {
  // An offset above the signed maximum would turn negative in the cast below.
  if (!file || offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
  return Seek(file, static_cast<std::int64_t>(offset), SEEK_SET) == 0;
}

std::int64_t Position(std::FILE* file) {
  if (!file) return -1;
#ifdef _WIN32
  return _ftelli64(file);
#else
  return static_cast<std::int64_t>(ftello(file));
#endif
}

std::int64_t FileLength(std::FILE* file) {
  const std::int64_t at = Position(file);
  if (at < 0 || Seek(file, 0, SEEK_END) != 0) return -1;
  const std::int64_t length = Position(file);
  // The caller's position must be restored; if that fails, the length is withheld and -1 returned.
  if (Seek(file, at, SEEK_SET) != 0) return -1;
  return length;
}

}  // namespace sys
