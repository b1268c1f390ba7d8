// The built-in flake pictures by their list text, in the order the snow page offers them.
#pragma once
#include <string>

namespace snow {

struct BuiltInFlake {
  const char* name;  // list text, also the stored choice
  int resourceId;    // PNG resource
};

constexpr BuiltInFlake kBuiltInFlakes[] = {
    {"Flocke 1", 235},       {"Flocke 2", 236},       {"Flocke 3", 237},
    {"Flocke 4", 238},       {"Flocke (48)", 274},    {"Flocke (24)", 277},
    {"Stern (16)", 275},     {"Glaskugel (16)", 229}, {"Glaskugel (24)", 228},
    {"Glaskugel (32)", 230}, {"Flocke im Glas (24)", 231}, {"Fussball (24)", 234},
};

// The list's last entry: the user's own picture file.
constexpr const char kFlakeFromFile[] = "Aus der Datei";
// Shown instead of a file that is gone or no longer valid.
constexpr const char kFallbackFlake[] = "Flocke 4";

// The resource of a list text; 0 for a name that is not in the list.
int FlakeResourceId(const std::string& name);
// True when the text begins with "Aus der Datei".
bool IsFileChoice(const std::string& name);

}  // namespace snow
