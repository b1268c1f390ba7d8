// Positions in open files as 64-bit numbers: `long` has 32 bits on Windows, so fseek and ftell
// cannot reach past 2 GiB there (a package, a picture or an archive can).
#pragma once
#include <cstdint>
#include <cstdio>

namespace sys {

// Moves to `offset` from the start; false when that fails.
bool SeekTo(std::FILE* file, std::uint64_t offset);

// The current position, -1 when it cannot be told.
std::int64_t Position(std::FILE* file);

// The length of the file; the position is kept. -1 when it cannot be told.
std::int64_t FileLength(std::FILE* file);

}  // namespace sys
