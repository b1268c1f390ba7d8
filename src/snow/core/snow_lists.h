// The list texts of the snow page that are stored as settings and matched back by exact text.
#pragma once
#include <string>

namespace snow {

constexpr int kRunNameCount = 2;
extern const char* const kRunNames[kRunNameCount];  // "An", "Aus"
// "An" -> 1, "Aus" -> 0; a name not in the list gives 0.
int RunValueOfName(const std::string& name);

constexpr int kMotionNameCount = 3;
extern const char* const kMotionNames[kMotionNameCount];  // list index = motion mode

// Index of the entry with exactly this text; 0 (the first entry) when none has it.
int ListIndexOf(const char* const* names, int count, const std::string& text);

}  // namespace snow
