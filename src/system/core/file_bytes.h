// Whole files as bytes: read in one go, and rewritten only where they differ.
#pragma once
#include <string>
#include <string_view>

namespace sys {

// The whole file in `bytes`; false (and `bytes` empty) when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// Makes the file hold exactly `bytes` (binary), creating it when missing. A file that already
// holds them is left untouched; any other is overwritten in place and cut to the new size, not
// emptied first: emptying a file makes ext4 flush it to disk when it is closed, which costs
// milliseconds on every news build. False when the file could not be written completely.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes);

}  // namespace sys
