/*
 * Reads a whole file into a string and makes a file hold given bytes with as little writing as
 * possible. Both directions take the size by seeking to the end and back, which leaves the
 * position at the start for what follows. Replacing compares first; only a difference leads to an
 * overwrite in place, and a cut follows when the old content was longer.
 */
#include "system/core/file_bytes.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "framework/core/file_handle.h"

namespace sys {
namespace {

// Size of an open file, -1 when it cannot be told.
long FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Compares from the current position in pieces of at most 64 KiB. It looks at no more than the
// given bytes, so the caller must compare the lengths first: a longer file with the same beginning
// would match too.
bool Holds(std::FILE* file, std::string_view bytes) {
  char chunk[65536];
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t want = bytes.size() - done < sizeof chunk ? bytes.size() - done : sizeof chunk;
    if (std::fread(chunk, 1, want, file) != want) return false;
    if (std::memcmp(chunk, bytes.data() + done, want) != 0) return false;
    done += want;
  }
  return true;
}

bool Truncate(std::FILE* file, std::size_t size) {
  // The size is changed through the descriptor, behind the stream's back, so buffered bytes have
  // to be written out first.
  if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
  return _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0;
#else
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
#endif
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  fw::File file(path, "rb");
  if (!file) return false;
  // Read straight into the string: no stream buffer to fill and copy out of.
  std::setvbuf(file.Get(), nullptr, _IONBF, 0);
  const long size = FileSize(file.Get());
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.Get());
    if (got == bytes.size()) return true;
    // Keep only what was read; the loop below appends the rest behind it.
    bytes.resize(got);
  }
  // A file whose size cannot be told, or that changed meanwhile, is read to its end.
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.Get())) > 0;) bytes.append(chunk, got);
  if (std::ferror(file.Get())) {
    bytes.clear();
    return false;
  }
  return true;
}

bool ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  fw::File file(path, "r+b");
  if (file) {
    const long size = FileSize(file.Get());
    if (size >= 0 && static_cast<unsigned long>(size) == bytes.size() && Holds(file.Get(), bytes)) return true;
    // Besides returning to the start after the comparison, C requires a positioning call between
    // reading and writing on an update stream.
    if (size < 0 || std::fseek(file.Get(), 0, SEEK_SET) != 0) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.Get()) == bytes.size();
    // With 10 new bytes over 25 old ones, the write replaces the first 10 and the cut drops the
    // other 15. Longer content extends the file by itself.
    if (ok && static_cast<unsigned long>(size) > bytes.size()) ok = Truncate(file.Get(), bytes.size());
    // Close stands first so that it runs even after a failed write; its own result counts as well,
    // since buffered bytes may be written only then.
    return file.Close() && ok;
  }
  file = fw::File(path, "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.Get()) == bytes.size();
  return file.Close() && ok;
}

}  // namespace sys
