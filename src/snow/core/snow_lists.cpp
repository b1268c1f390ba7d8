/*
 * Holds the list texts in index order and turns a stored text back into its index or run value by
 * exact comparison.
 */
#include "snow/core/snow_lists.h"

namespace snow {

const char* const kRunNames[kRunNameCount] = {"An", "Aus"};
const char* const kMotionNames[kMotionNameCount] = {"Schneefall", "Blasen", "Ping-Pong"};

int RunValueOfName(const std::string& name) { return name == "An" ? 1 : 0; }

int ListIndexOf(const char* const* names, int count, const std::string& text) {
  for (int i = 0; i < count; ++i)
    if (text == names[i]) return i;
  return 0;
}

}  // namespace snow
